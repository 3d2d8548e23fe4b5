// The web shop's administration: "Import fra lager"'s database part for
// 10,000 items shown in the shop (its own main and shop databases on the
// bench server, so that the shared bench data stays as it is), a
// 12-megapixel picture scaled to the thumbnail and the large copy, and
// 1,000 pictures uploaded under one log-in to a local FTP server
// (/usr/bin/python3 with pyftpdlib); each against its floor measured in the
// same run.
#include "platform/Jpeg.h"
#include "shell/RichText.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"
#include "webshop/WebShopImport.h"
#include "webshop/WebShopPictures.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vardolin;

namespace {

// Times three parts of the web shop's administration, each against a floor that FloorRatio times
// in the same iteration while the benchmark's own clock is paused. The stock import fills its own
// main and shop databases, runs replaceShopFromStock, and replays its database work as statements
// that ImportFloor builds once from the same rows. The picture test writes a generated
// 12-megapixel JPEG and compares writeScaledCopy with one reduced decode. The upload test starts a
// pyftpdlib server on a free loopback port as a child process and compares uploadStockPictures
// with PlainFtp sending the same files to a folder of its own.
constexpr int itemCount = 10'000;
// Gives itemCount / groupCount = 100 items per group; for example item 250 lands in group 10 + 250
// / 100 = "12".
constexpr int groupCount = 100;
constexpr int pictureCount = 1'000;

// 100 groups of 100 items, every item shown in the shop, every other one
// with its picture.
void fillStock(Database& db)
{
    // One transaction around the groups and all 20 item batches, committed only after the last
    // batch.
    Transaction transaction(db);
    for (int g = 0; g < groupCount; ++g)
        db.exec(QStringLiteral("INSERT INTO gruppe (nr, navn, plasnr) VALUES (?, ?, ?)"),
                {QString::number(10 + g), QStringLiteral("Gruppe %1").arg(10 + g), g});
    // 500 rows per INSERT, so 10,000 items take 20 statements; the inner loop does not clamp at
    // itemCount, so itemCount has to stay a multiple of batch.
    constexpr int batch = 500;
    for (int start = 0; start < itemCount; start += batch) {
        QString sql = QStringLiteral("INSERT INTO vare (vnr, vnavn, gruppe, price1, tekst, webvis, foto, picnavn) VALUES ");
        QVariantList values;
        for (int i = start; i < start + batch; ++i) {
            if (i > start)
                sql += QLatin1Char(',');
            sql += QStringLiteral("(?, ?, ?, ?, ?, '1', ?, ?)");
            // Worked for i = 250: group "12", vnr "12-150", price "60,50" (10 + 250 % 200 with a
            // comma decimal), foto "0" because 250 is even.
            const QString group = QString::number(10 + i / (itemCount / groupCount));
            const QString vnr = group + QStringLiteral("-%1").arg(100 + i % (itemCount / groupCount));
            values << vnr << QStringLiteral("Vare %1 med et navn af almindelig længde").arg(i) << group
                   << QStringLiteral("%1,50").arg(10 + i % 200)
                   << QStringLiteral("<p>Beskrivelse af vare %1: materiale, mål og pleje.</p>").arg(i)
                   << (i % 2 ? QStringLiteral("1") : QStringLiteral("0")) << vnr + QStringLiteral(".jpg");
        }
        db.exec(sql, values);
    }
    transaction.commit();
}

// A text as a quoted SQL literal, escaped for the connection.
QString quoted(MYSQL* connection, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // mysql_real_escape_string can write at most two bytes per input byte plus a terminator; the
    // resize trims the buffer to the length it reports.
    QByteArray escaped(bytes.size() * 2 + 1, '\0');
    escaped.resize(qsizetype(mysql_real_escape_string(connection, escaped.data(), bytes.constData(),
                                                      static_cast<unsigned long>(bytes.size()))));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}

// The floor of the import: the groups and the shown items read with the same
// two SELECTs streamed through the client library, then one transaction on
// the shop, rolled back, that clears the categories and the products with
// one DELETE each and writes the same rows back with one INSERT each.
class ImportFloor {
public:
    // Everything here runs once, outside the timing, so the floor times only sending the
    // statements and not building them.
    ImportFloor(Database& main, Database& shop)
        : main_(forecastdetail::nativeConnection(main)), shop_(forecastdetail::nativeConnection(shop))
    {
        QStringList groups;
        // Each group becomes (name, nr, 99999999, 0, 'j') in the column order of the categories
        // INSERT below.
        QSqlQuery groupRows = main.exec(QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY nr"));
        while (groupRows.next())
            groups << QStringLiteral("(%1, %2, 99999999, 0, 'j')")
                          .arg(quoted(shop_, groupRows.value(1).toString()), groupRows.value(0).toString());
        QStringList products;
        QSqlQuery items = main.exec(QStringLiteral("SELECT vnr, vnavn, gruppe, tekst, price1, foto, picnavn FROM vare "
                                                   "WHERE webvis = '1' ORDER BY gruppe"));
        while (items.next()) {
            const QString name = quoted(shop_, items.value(1).toString());
            const QString group = quoted(shop_, items.value(2).toString());
            // The stock keeps prices with a comma, so "60,50" is written to the shop as 60.50, and
            // an empty price becomes NULL.
            const QString price = items.value(4).toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            // %2 and %3 are each used twice: the name fills varenavn and korttekst, and the group
            // fills gruppe and kat; the picture name is written only when foto is "1".
            products << QStringLiteral("(%1, %2, %3, %3, %4, %2, %5, 0, %6, '0', '0', '0', '0', 0)")
                            .arg(quoted(shop_, items.value(0).toString()), name, group,
                                 quoted(shop_, htmlBodyFragment(items.value(3).toString())),
                                 price.isEmpty() ? QStringLiteral("NULL") : price,
                                 items.value(5).toString().trimmed() == QLatin1String("1")
                                     ? quoted(shop_, items.value(6).toString())
                                     : QStringLiteral("NULL"));
        }
        // The transaction is opened here but not closed; run sends the ROLLBACK after the timed
        // part. The DELETE filters keep the top categories with under_gr 0 and any product
        // numbered '0'.
        writes_ = {QStringLiteral("START TRANSACTION"),
                   QStringLiteral("DELETE FROM produktkategorier WHERE under_gr <> 0"),
                   QStringLiteral("INSERT INTO produktkategorier (katnavn, gr_id, under_gr, under_gr2, vis_menu) "
                                  "VALUES %1")
                       .arg(groups.join(QLatin1Char(','))),
                   QStringLiteral("DELETE FROM produkter WHERE varenr <> '0'"),
                   QStringLiteral("INSERT INTO produkter (varenr, varenavn, gruppe, kat, varebeskrivelse, korttekst, "
                                  "pris, bonus_id, billede, subkat1, subkat2, subkat3, subkat4, gram) VALUES %1")
                       .arg(products.join(QLatin1Char(',')))};
    }

    // False when a statement failed; the shop is left as it was either way.
    bool run(bench::FloorRatio& figures)
    {
        bool done = true;
        figures.timeFloor([&] {
            // The group read only has to succeed, while the item read must return exactly
            // itemCount rows because fillStock marks every item as shown in the shop.
            done = bench::streamRows(main_, QByteArray("SELECT nr, navn FROM gruppe ORDER BY nr")) >= 0;
            done = bench::streamRows(main_, QByteArray("SELECT vnr, vnavn, gruppe, tekst, price1, foto, picnavn "
                                                       "FROM vare WHERE webvis = '1' ORDER BY gruppe")) == itemCount
                && done;
            // runStatement comes before && done, so every statement is sent even after an earlier
            // one failed.
            for (const QString& sql : writes_)
                done = bench::runStatement(shop_, sql) && done;
        });
        // The ROLLBACK is untimed and is sent whether or not the writes succeeded, so the next
        // iteration's import finds the shop as the previous import left it.
        return bench::runStatement(shop_, QStringLiteral("ROLLBACK")) && done;
    }

private:
    MYSQL* main_;
    MYSQL* shop_;
    QStringList writes_;
};

void ImportDatabasePart(benchmark::State& state)
{
    // Both databases are separate from the shared bench data because the import replaces the
    // shop's categories and products.
    const auto main = bench::connectTo(bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_shopstock"), QStringLiteral("sql/main.sql"), QStringLiteral("shopstock-1"),
        fillStock));
    const auto shop = bench::connectTo(bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_shopadmin"), QStringLiteral("sql/webshop.sql"), QStringLiteral("shopadmin-1"),
        [](Database& db) {
            db.exec(QStringLiteral("INSERT INTO produktkategorier (gr_id, katnavn, under_gr, under_gr2, vis_menu) "
                                   "VALUES (1, 'Borde og stole', 0, 0, 'j'), (2, 'Service', 0, 0, 'j')"));
        }));
    ImportFloor floor(*main, *shop);
    bench::FloorRatio figures;
    StockImportCounts counts;
    for (auto _ : state) {
        try {
            // An exception from the import ends the benchmark; the counts reported are those of
            // the last import.
            figures.timeAction([&] { counts = replaceShopFromStock(*main, *shop); });
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        state.PauseTiming();
        // The floor is timed while the benchmark's clock is paused, so the benchmark's own time
        // covers only the import.
        if (!floor.run(figures))
            state.SkipWithError("gulvet kunne ikke måles");
        state.ResumeTiming();
    }
    state.counters["products"] = counts.products;
    state.counters["subgroups"] = counts.subGroups;
    figures.report(state, "import");
}
// Three iterations, since every import rewrites 10,000 products.
BENCHMARK(ImportDatabasePart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ScaleTwelveMegapixelPicture(benchmark::State& state)
{
    QTemporaryDir dir;
    // 4000 × 3000 = 12 megapixels, painted with 4,000 rectangles 40 to 239 pixels wide and high,
    // using seed 17 so every run encodes the same picture.
    QImage image(4000, 3000, QImage::Format_RGB888);
    {
        // A picture with detail, not a flat colour the encoder makes light of.
        QPainter painter(&image);
        QRandomGenerator random(17);
        for (int i = 0; i < 4000; ++i)
            painter.fillRect(int(random.bounded(4000)), int(random.bounded(3000)), 40 + int(random.bounded(200)),
                             40 + int(random.bounded(200)),
                             QColor(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    }
    const QString original = dir.filePath(QStringLiteral("original.jpg"));
    QFile file(original);
    // Written at quality 90 and closed before the loop, so both the import and the floor read the
    // same file from disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeJpeg(image, 90)) <= 0) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    file.close();
    // The floor: the picture read once, straight at the large copy's size
    // (Qt's JPEG reader lets libjpeg decode at a reduced scale), the
    // thumbnail scaled from that, both encoded and written.
    const QSize large = scaledToHeight(image.size(), largePictureHeight);
    // Encodes with encodeJpeg's default quality, whatever the import uses for its copies.
    const auto writeCopy = [&](const QImage& copy, const QString& name) {
        QFile target(dir.filePath(name));
        return target.open(QIODevice::WriteOnly) && target.write(encodeJpeg(copy)) > 0;
    };
    bench::FloorRatio figures;
    for (auto _ : state) {
        QString error;
        bool written = false;
        figures.timeAction([&] {
            // Each copy is made from the original file, so the timed action reads the original
            // twice, while the floor reads it once.
            written = writeScaledCopy(original, dir.filePath(QStringLiteral("thumb.jpg")), thumbnailHeight, &error)
                && writeScaledCopy(original, dir.filePath(QStringLiteral("large.jpg")), largePictureHeight, &error);
        });
        if (!written) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.PauseTiming();
        figures.timeFloor([&] {
            QImageReader reader(original);
            // image.size() equals the file's size, so large is the size the import's large copy
            // gets.
            reader.setScaledSize(large);
            const QImage copy = reader.read();
            // The thumbnail is scaled from the already reduced large copy rather than from the
            // original.
            written = writeCopy(copy, QStringLiteral("floor-large.jpg"))
                && writeCopy(scaleToHeight(copy, thumbnailHeight), QStringLiteral("floor-thumb.jpg"));
        });
        if (!written)
            state.SkipWithError("gulvets billeder blev ikke skrevet");
        state.ResumeTiming();
    }
    figures.report(state, "scale");
}
BENCHMARK(ScaleTwelveMegapixelPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Binding to port 0 lets the kernel choose a free loopback port; it is read back with getsockname
// and the socket is closed, so the server can bind it.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// True once a TCP connect to the port succeeds; used to wait until the server listens.
bool portAnswers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// The arguments are the folder to serve, the port, the user and the password; the server runs
// until it is killed at the end of the upload test.
const char* ftpServerScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[3], sys.argv[4], sys.argv[1], perm='elradfmwMT')
FTPHandler.authorizer = authorizer
FTPServer(('127.0.0.1', int(sys.argv[2])), FTPHandler).serve_forever()
)";

// The floor of the upload: the least FTP a client must speak for the same
// files under one log-in, on plain sockets: the log-in, binary mode, one
// folder change, then per file one PASV, one STOR and its bytes.
class PlainFtp {
public:
    // Each step needs its exact reply code (220 greeting, 331, 230, 200, 250), and && stops at the
    // first step that fails or times out.
    bool logIn(int port, const QString& user, const QString& password, const QString& folder)
    {
        control_.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return control_.waitForConnected(5000) && reply() == 220
            && command("USER " + user.toUtf8()) == 331 && command("PASS " + password.toUtf8()) == 230
            && command("TYPE I") == 200 && command("CWD " + folder.toUtf8()) == 250;
    }

    bool store(const QString& name, const QByteArray& bytes)
    {
        if (command("PASV") != 227)
            return false;
        // A PASV reply carries h1,h2,h3,h4,p1,p2, and the data port is p1 * 256 + p2, so 195,149
        // gives 50069; the host part is ignored because the server is always 127.0.0.1.
        const QRegularExpressionMatch address =
            QRegularExpression(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)")).match(QString::fromLatin1(last_));
        if (!address.hasMatch())
            return false;
        QTcpSocket data;
        data.connectToHost(QStringLiteral("127.0.0.1"), quint16(address.captured(5).toInt() * 256 + address.captured(6).toInt()));
        // 125 or 150: the transfer starts.
        if (!data.waitForConnected(5000) || command("STOR " + name.toUtf8()) / 100 != 1)
            return false;
        data.write(bytes);
        // Waits until the socket's buffer is empty or a wait times out, so the bytes are written
        // before the data connection closes.
        while (data.bytesToWrite() > 0 && data.waitForBytesWritten(5000)) {
        }
        // Closing the data connection ends the file for the server, and only after that does it
        // send 226.
        data.disconnectFromHost();
        if (data.state() != QAbstractSocket::UnconnectedState)
            data.waitForDisconnected(5000);
        return reply() == 226;
    }

    void quit()
    {
        command("QUIT");
        control_.disconnectFromHost();
    }

private:
    // FTP commands end in CRLF; the result is the code of the reply, or 0 when none comes within
    // five seconds.
    int command(const QByteArray& line)
    {
        control_.write(line + "\r\n");
        return reply();
    }

    // The code of the server's next reply (its last line).
    int reply()
    {
        // Reads lines until one has a space after its three-digit code; "230-" lines continue the
        // reply and "230 " ends it. last_ keeps that final line, which store parses after PASV.
        for (;;) {
            while (!control_.canReadLine()) {
                if (!control_.waitForReadyRead(5000))
                    return 0;
            }
            last_ = control_.readLine();
            if (last_.size() >= 4 && last_[3] == ' ')
                return last_.left(3).toInt();
        }
    }

    QTcpSocket control_;
    QByteArray last_;
};

void UploadThousandPicturesUnderOneLogin(benchmark::State& state)
{
    // root is the folder the FTP server serves, and program holds the pic/vare folder the upload
    // reads from.
    QTemporaryDir root, program;
    QDir().mkpath(root.filePath(QStringLiteral("shopdb/images/vare")));
    QDir().mkpath(root.filePath(QStringLiteral("shopdb/images/menubilleder")));
    QDir().mkpath(program.filePath(QStringLiteral("pic/vare")));
    // 20 KiB of seeded random bytes, identical in every file; the upload only transfers them and
    // never decodes them.
    QByteArray picture(20 * 1024, '\0');
    QRandomGenerator random(3);
    for (char& byte : picture)
        byte = char(random.bounded(256));
    for (int i = 0; i < pictureCount; ++i) {
        // Files are named 10000-100.jpg to 10999-100.jpg.
        QFile file(program.filePath(QStringLiteral("pic/vare/%1-100.jpg").arg(10000 + i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()) {
            state.SkipWithError("the pictures could not be written");
            return;
        }
    }

    const int port = freePort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(ftpServerScript), root.path(), QString::number(port),
                  QStringLiteral("Festudlejning"), QStringLiteral("tesmuq2741")});
    // Polls for at most 100 × 50 ms = 5 seconds.
    for (int i = 0; i < 100 && !portAnswers(port); ++i)
        QThread::msleep(50);
    if (!portAnswers(port)) {
        state.SkipWithError("the FTP server (/usr/bin/python3 with pyftpdlib) did not start");
        return;
    }

    ShopUploadConfig config;
    config.ftpServer = QStringLiteral("127.0.0.1:%1").arg(port);
    config.fixedHost = config.ftpServer;
    config.shopdb = QStringLiteral("shopdb");
    config.fixedFolder = config.shopdb;
    config.user = QStringLiteral("Festudlejning");
    config.password = QStringLiteral("tesmuq2741");
    // No pause between files, so the upload's time is transfer time only.
    config.pauseMs = 0;
    QDir().mkpath(root.filePath(QStringLiteral("floor")));
    // Sorted by name; these are the files the upload sends, and the floor reads each one from disk
    // in turn.
    const QStringList names = QDir(program.filePath(QStringLiteral("pic/vare"))).entryList(QDir::Files, QDir::Name);
    bench::FloorRatio figures;
    int sent = 0;
    int floorSent = 0;
    for (auto _ : state) {
        StockUpload upload;
        figures.timeAction([&] { upload = uploadStockPictures(config, program.path()); });
        // Any message counts as failure, and break rather than return lets the server be killed
        // below.
        if (!upload.fatal.isEmpty() || !upload.messages.isEmpty()) {
            state.SkipWithError(qPrintable(upload.fatal + upload.messages.join(QLatin1Char('\n'))));
            break;
        }
        sent = upload.sent;
        state.PauseTiming();
        // The floor's files go to a folder of their own; each is read from
        // the disk as the upload reads it.
        figures.timeFloor([&] {
            // Reset every iteration; a failed step returns early with the count short, which the
            // check after the loop catches.
            floorSent = 0;
            PlainFtp ftp;
            if (!ftp.logIn(port, config.user, config.password, QStringLiteral("floor")))
                return;
            for (const QString& name : names) {
                QFile file(program.filePath(QStringLiteral("pic/vare/") + name));
                if (!file.open(QIODevice::ReadOnly) || !ftp.store(name, file.readAll()))
                    return;
                ++floorSent;
            }
            ftp.quit();
        });
        state.ResumeTiming();
    }
    state.counters["files"] = sent;
    figures.report(state, "upload");
    // Compares only the last iteration's counts, after the figures have been reported.
    if (floorSent != sent)
        state.SkipWithError("gulvet sendte ikke de samme filer");
    // The server serves forever, so it is killed here and its exit is waited for.
    server.kill();
    server.waitForFinished();
}
// Seven iterations of 1,000 files each.
BENCHMARK(UploadThousandPicturesUnderOneLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace
