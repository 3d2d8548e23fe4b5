/*
 * Maps order-editor modes to and from the short texts they are stored under, using one table, and
 * classifies modes by kind. It also finds the program folder from the environment or from the
 * program file.
 */
#include "shell/AppState.h"

#include <QCoreApplication>
#include <QDir>

namespace vardolin {

namespace {

struct ModeText {
    OrderEditMode mode;
    const char* text;
};

// This one table serves both directions, so a new mode needs only a row here. None has no row: it
// maps to "" through the fallthrough, and "" maps back through an explicit check.
constexpr ModeText modeTexts[] = {
    {OrderEditMode::NewOrder, "ny"},        {OrderEditMode::EditOrder, "ret"},
    {OrderEditMode::CopyOrder, "kopi"},     {OrderEditMode::NewQuote, "nytilbud"},
    {OrderEditMode::EditQuote, "rettilbud"}, {OrderEditMode::CopyQuote, "kopitilbud"},
    {OrderEditMode::NewCredit, "nykredit"}, {OrderEditMode::EditCredit, "retkred"},
    {OrderEditMode::NewPackage, "nypakke"}, {OrderEditMode::EditPackage, "retpakke"},
};

} // namespace

QString orderEditModeText(OrderEditMode mode)
{
    for (const ModeText& m : modeTexts) {
        if (m.mode == mode)
            return QString::fromLatin1(m.text);
    }
    return {};
}

std::optional<OrderEditMode> orderEditModeFromText(const QString& text)
{
    // An empty text means None, unlike an unknown text, which gives nothing. Matching is
    // case-sensitive, so "Ny" names no mode.
    if (text.isEmpty())
        return OrderEditMode::None;
    for (const ModeText& m : modeTexts) {
        if (text == QLatin1String(m.text))
            return m.mode;
    }
    return std::nullopt;
}

bool isEditOfSavedDocument(OrderEditMode mode)
{
    return mode == OrderEditMode::EditOrder || mode == OrderEditMode::EditQuote
        || mode == OrderEditMode::EditCredit;
}

bool isPackageMode(OrderEditMode mode)
{
    return mode == OrderEditMode::NewPackage || mode == OrderEditMode::EditPackage;
}

QString programFolder()
{
    // A non-empty VARDOLIN_HOME overrides the program file's folder.
    QString folder = qEnvironmentVariable("VARDOLIN_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // Separators are normalised and one trailing slash is added, so "C:\x" becomes "C:/x/" and
    // "/opt/v/" stays as it is.
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace vardolin
