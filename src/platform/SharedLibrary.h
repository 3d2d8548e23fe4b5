#pragma once

#include <QString>

namespace vardolin {

// A system library opened when first needed rather than with the program,
// and the functions taken from it. The network and print libraries bring
// dozens of others (TLS, Kerberos, LDAP, SSH, DNS-SD) whose loading would
// otherwise lengthen every start, also the many that never mail or print.
class SharedLibrary {
public:
    // Opens the library by its file name (for example "libcurl.so.4").
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function of that name, as the header declares it; null when the
    // library or the function is missing (the reason in errorText()).
    template <typename Function>
    Function function(const char* name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Whether the library and every function asked for were found.
    bool isComplete() const { return handle_ && missing_.isEmpty(); }
    // Why not, in Danish, naming the library.
    QString errorText() const;

private:
    void* symbol(const char* name);

    QString fileName_;
    void* handle_ = nullptr;
    QString openError_;
    QString missing_;
};

} // namespace vardolin

// A member of a struct that holds a SharedLibrary named `library`: the
// function `prefix##name` as its header declares it, named `name` in the
// struct (the prefix may be left empty).
#define VARDOLIN_LIBRARY_FUNCTION(prefix, name) \
    decltype(&::prefix##name) name = library.function<decltype(&::prefix##name)>(#prefix #name)
