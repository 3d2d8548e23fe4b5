#pragma once

namespace vardolin::bench {

// Every bench program gets its main from support/BenchMain.cpp, which runs the
// benchmarks inside a QCoreApplication (Qt's database drivers need one). A
// program whose benchmarks make widgets asks for a QApplication instead, on
// the offscreen platform unless QT_QPA_PLATFORM names another, with one
// object at namespace scope:
//
//   const bench::NeedsWidgets needsWidgets;
struct NeedsWidgets {
    NeedsWidgets();
};

} // namespace vardolin::bench
