# One static library per source folder, built from every .cpp in it. The
# headers are listed too, so that moc sees every Q_OBJECT class as soon as
# its files appear.
function(vardolin_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    # A folder whose code is still to come: nothing to compile yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# One test program per folder below tests/ (the folder has the program's
# name), every .cpp in it; each test is its own ctest entry, so each runs in
# its own process with its own database.
function(vardolin_test_program name)
  cmake_parse_arguments(ARG "" "FOLDER;LABEL" "LINK" ${ARGN})
  if(NOT ARG_FOLDER)
    string(REGEX REPLACE "_tests$" "" ARG_FOLDER ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vardolin_testsupport ${ARG_LINK})
  # Fixtures are written with designated initializers that leave the other
  # fields at their defaults on purpose.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  # The label goes first: the environment's value is a list of its own.
  set(labels)
  if(ARG_LABEL)
    set(labels LABELS ${ARG_LABEL})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${labels} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARDOLIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_MODE PRE_TEST)
endfunction()
