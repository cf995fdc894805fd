// SPDX-License-Identifier: GPL-3.0-or-later

// kestrow-cli against shops that answer as no real shop does, served
// through the proxy variable: a listing page and an item page that come as
// 1 MB of gzip inflating to 1 GB, and a shop of 43 000 items of one title
// on 43 listing pages. Reports the program's peak memory, the size of the
// dumps it left, and its wall time.
//
//   hostile_bench

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/benchchild.h"
#include "bench/benchshop.h"
#include "net/netenvironment.h"
#include "tests/support/testserver.h"

namespace
{

// Builds the oversized answers in memory, registers them as routes of a local server, then runs
// the command line program once per case as a child whose http_proxy names that server. The bomb
// is compressed once and served under two addresses. All routes are in place before the first
// child starts. Each child has its own folder below one temporary folder, and its dump and output
// log are measured there before the loop turn ends and the folder goes. Exit codes are printed,
// not judged: the bench itself returns 0 whatever the children did.
constexpr qint64 kBombBytes = qint64(1) << 30;
constexpr int kTitlePages = 43;
constexpr int kItemsPerPage = 1000;

// size bytes of one repeated character, gzip-compressed without ever
// holding them.
std::string GzipOfRepeated(char fill, qint64 size)
{
    z_stream stream{};
    // The 16 added to the window bits makes zlib write a gzip header and trailer in place of its
    // own, to match the Content-Encoding that Bomb announces.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string block(1 << 20, fill);
    std::string packed;
    char out[1 << 16];
    // left counts the bytes not yet fed. For 1 GB in blocks of 1 MB the loop makes 1024 passes and
    // leaves by the break; a size of 0 still gets one pass, so that the stream is finished
    // properly.
    for (qint64 left = size; left >= 0; left -= qint64(block.size()))
    {
        const bool last = left <= qint64(block.size());
        // deflate moves next_in forward, so each pass points it back to the start of the same
        // block. It only reads the input, which is why the const may be cast away.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        stream.avail_in = static_cast<uInt>(last ? left : qint64(block.size()));
        // A full output buffer may mean that more is pending; room left in it means that this
        // block has been consumed.
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return packed;
}

TestHttpServer::Handler Bomb(const std::string& packed)
{
    return TestHttpServer::Body(packed, "text/html; charset=GBK", {{"Content-Encoding", "gzip"}});
}

QString SameTitleListingPage(int page)
{
    QString text = QStringLiteral("<html><script>var c={nickName:'%E5%BA%97',};</script>"
                                  "<ol><li>全部</li></ol><div>排序：</div>");
    // The page number keeps the ids apart: page 1 holds 1000 to 1999, page 43 holds 43000 to
    // 43999. Only the title repeats.
    for (int i = 0; i < kItemsPerPage; ++i)
        text += QStringLiteral("<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id="
                               "%1\"><img src=\"http://img.example/%1.jpg\"></a><a "
                               "class=\"item-name\" href=\"x\">同款宝贝</a><span "
                               "class=\"sale-num\">1</span></dl>\r\n")
                    .arg(page * kItemsPerPage + i);
    // Pages 1 to 42 carry the next-page link, and page 43 ends the list.
    if (page < kTitlePages)
        text += QStringLiteral("<a href=\"#\">下一页</a>");
    return text + QStringLiteral("</html>");
}

// A missing file counts as 0 bytes, so a run that left no dump needs no case of its own.
qint64 SizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The item lines of --list-only ("0001<TAB>title<TAB>address").
int ListedItems(const QString& output)
{
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    // Lines without exactly two tabs, such as messages in the same log, are not counted.
    for (const QByteArray& line : file.readAll().split('\n'))
        count += line.count('\t') == 2 ? 1 : 0;
    return count;
}

struct Run
{
    const char* name;
    std::vector<std::string> arguments;
    QString dump; // the dump file the run may leave in the program folder
};

} // namespace

int main()
{
    QTemporaryDir work;
    InitNetwork(work.path() + QLatin1Char('/'));
    TestHttpServer server;
    const std::string bomb = GzipOfRepeated('a', kBombBytes);
    std::printf("bomb: %zu bytes of gzip inflating to %lld bytes\n", bomb.size(), kBombBytes);
    server.Route(ListingAddress("http://shopbomb.taobao.com/"), Bomb(bomb));
    server.Route(ItemAddress(7), Bomb(bomb));
    for (int page = 1; page <= kTitlePages; ++page)
        server.Route("http://shopsame.taobao.com/?search=y&viewType=grid&pageNum=" +
                         std::to_string(page),
                     GbkPage(SameTitleListingPage(page)));

    const Run runs[] = {
        {"listing page of 1 GB",
         {"--list-only", "http://shopbomb.taobao.com/"},
         QStringLiteral("taobao.tmp")},
        {"item page of 1 GB",
         {"--save", (work.path() + QStringLiteral("/pictures")).toStdString(), ItemAddress(7)},
         QStringLiteral("log.err")},
        {"43000 items of one title", {"--list-only", "http://shopsame.taobao.com/"}, QString()},
    };
    std::printf("%-26s %9s %10s %12s %6s %7s\n", "run", "seconds", "peak MB", "dump bytes", "exit",
                "listed");
    for (const Run& run : runs)
    {
        QTemporaryDir folder(work.path() + QStringLiteral("/run-XXXXXX"));
        std::vector<std::string> arguments = {"--home", folder.path().toStdString()};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        const std::vector<std::string> environment{"http_proxy=" + Std(server.Url("").toUtf8()),
                                                   "HOME=" + folder.path().toStdString(),
                                                   "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
        const ChildRun child =
            RunChild(KESTROW_CLI, arguments, environment, folder.path().toStdString(),
                     (folder.path() + QStringLiteral("/output.log")).toStdString());
        // Without the test for an empty name, the path would be the run's folder itself and its
        // size would be reported.
        const qint64 dump =
            run.dump.isEmpty() ? 0 : SizeOf(folder.path() + QLatin1Char('/') + run.dump);
        std::printf("%-26s %9.2f %10.1f %12lld %6d %7d\n", run.name, child.seconds,
                    child.peakKb / 1024.0, dump, child.exitCode,
                    ListedItems(folder.path() + QStringLiteral("/output.log")));
    }
    return 0;
}
