/*
 * Opens a shared library with dlopen when constructed and looks up functions in it by name. Every
 * name that is not found is collected, so errorText can report either why the open failed or all
 * the missing functions in one Danish message.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace vardolin {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(QString::fromLatin1(fileName))
{
    // RTLD_NOW resolves the library's own references while it opens, so an incomplete library
    // fails here. RTLD_LOCAL keeps its symbols out of lookups made for libraries opened later.
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        openError_ = QString::fromLocal8Bit(dlerror());
}

SharedLibrary::~SharedLibrary()
{
    // Kept loaded: its own exit handlers may still run when the program ends.
}

void* SharedLibrary::symbol(const char* name)
{
    if (!handle_)
        return nullptr;
    // Lookups made after a failed open never get here, so missing_ lists only names absent from a
    // library that did open.
    void* found = dlsym(handle_, name);
    if (!found) {
        // Names are joined with ", ": two failed lookups of a and b give "a, b".
        if (!missing_.isEmpty())
            missing_ += QStringLiteral(", ");
        missing_ += QString::fromLatin1(name);
    }
    return found;
}

QString SharedLibrary::errorText() const
{
    // A failed open is reported ahead of any missing functions.
    if (!handle_)
        return QStringLiteral("Biblioteket %1 kan ikke indlæses: %2").arg(fileName_, openError_);
    if (!missing_.isEmpty())
        return QStringLiteral("Biblioteket %1 mangler %2").arg(fileName_, missing_);
    return {};
}

} // namespace vardolin
