// vardolin-render ORDER DOCUMENT OUT.pdf [TEMPLATE]
//
// Renders a saved order's document to a PDF file for template authors, as
// the print preview shows it: nothing is written to the database (no number
// is taken, no status set). DOCUMENT is ordre, folge, faktura, kredit,
// tilbud or pakseddel. The database and the language file are those the
// settings file of the program folder names.

#include "documents/DocumentRender.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/LocalSettings.h"
#include "shell/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace vardolin;

namespace {

int fail(const QString& message)
{
    QTextStream(stderr) << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3 || arguments.size() > 4)
        return fail(QStringLiteral("Brug: vardolin-render ORDRENR DOKUMENT UD.pdf [SKABELON]\n"
                                   "DOKUMENT: ordre, folge, faktura, kredit, tilbud eller pakseddel"));
    const auto kind = renderedKindByName(arguments.at(1));
    if (!kind)
        return fail(QStringLiteral("Ukendt dokument \"%1\": brug ordre, folge, faktura, kredit, tilbud eller pakseddel")
                        .arg(arguments.at(1)));

    const QString folder = programFolder();
    const LocalSettings settings = loadLocalSettings(settingsFilePath(folder));
    const QString dataFolder = folder + QStringLiteral("data/");
    LanguageTexts texts;
    QString languagePath = findFileCaseInsensitive(dataFolder, settings.languageFile);
    if (languagePath.isEmpty())
        languagePath = dataFolder + settings.languageFile;
    QString errorText;
    if (!texts.load(languagePath, &errorText))
        return fail(errorText);

    RenderRequest request;
    request.ordrenr = arguments.at(0).trimmed();
    request.kind = *kind;
    request.dataFolder = dataFolder;
    if (arguments.size() == 4) {
        request.templatePath = QFileInfo(arguments.at(3)).absoluteFilePath();
        if (!QFileInfo(request.templatePath).isFile())
            return fail(texts.textById(786) + QLatin1Char(' ') + request.templatePath);
    }

    DbConfig config;
    config.host = settings.dbServer;
    config.port = settings.dbPort;
    config.database = settings.dbName;
    Database db(config);
    try {
        db.open();
        ReportTemplateCache cache;
        const RenderResult result = renderSavedOrder(db, texts, cache, request);
        if (!result.errorText.isEmpty())
            return fail(result.errorText);
        if (!writePdf(result.pages, arguments.at(2), result.title, &errorText))
            return fail(errorText);
        QTextStream(stdout) << QStringLiteral("%1: %2 side(r)").arg(arguments.at(2)).arg(result.pages.pages.size())
                            << Qt::endl;
    } catch (const DbError& error) {
        return fail(error.userMessage());
    }
    return 0;
}
