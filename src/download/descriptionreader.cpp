// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/descriptionreader.h"

#include <algorithm>

#include <QCoreApplication>
#include <QUrl>

#include "core/controlids.h"
#include "download/downrun.h"
#include "download/itempagefetch.h"
#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "net/failurewords.h"
#include "net/urlsource.h"
#include "text/pagedump.h"

namespace
{

constexpr int kDocumentText = TEXT_GUNZIP | TEXT_AUTOUTF8 | TEXT_KEEPNUL;

// The src address within a stretch of the document: the tag's own text
// (up to its ">" or the next "<img") for the attribute, and the text up to
// the next "<img" for its closing quote. Searching no further keeps a
// document of many broken tags from costing time by the square of its size.
QString ImageSource(QStringView tag, QStringView untilNextImage)
{
    const qsizetype source = tag.indexOf(u"src=\"", 0, Qt::CaseInsensitive);
    if (source < 0)
        return {};
    const qsizetype begin = source + 5;
    const qsizetype end = untilNextImage.indexOf(u'"', begin);
    return end < 0 ? QString() : untilNextImage.sliced(begin, end - begin).toString();
}

QString ResolvedAddress(const QUrl& base, const QString& source)
{
    const QUrl address = base.resolved(QUrl(source.trimmed()));
    const QString scheme = address.scheme();
    if ((scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        address.host().isEmpty())
        return {};
    return address.toString(QUrl::FullyEncoded);
}

} // namespace

QStringList DescriptionPictureAddresses(const QString& text, const QString& documentAddress)
{
    // Descriptions often come as a script string with escaped quotes and
    // slashes; the markup inside is what holds the pictures.
    QString document = text;
    document.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\/"), QStringLiteral("/"));
    const QUrl base(documentAddress);
    QStringList addresses;
    const QStringView whole(document);
    qsizetype close = -1; // the first ">" at or behind the current tag; -1: none left
    bool bClosed = true;  // a ">" may still follow
    for (qsizetype tag = whole.indexOf(u"<img", 0, Qt::CaseInsensitive); tag >= 0;)
    {
        const qsizetype next = whole.indexOf(u"<img", tag + 4, Qt::CaseInsensitive);
        const qsizetype stretchEnd = next < 0 ? whole.size() : next;
        if (bClosed && close < tag)
        {
            close = whole.indexOf(u'>', tag);
            bClosed = close >= 0;
        }
        const qsizetype tagEnd = bClosed ? std::min(close, stretchEnd) : stretchEnd;
        const QString source =
            ImageSource(whole.sliced(tag, tagEnd - tag), whole.sliced(tag, stretchEnd - tag));
        addresses.append(source.isEmpty() ? QString() : ResolvedAddress(base, source));
        tag = next;
    }
    return addresses;
}

void MissDescription(const CDownRun& run, ST_ITEMTASK& task, const QString& logWords)
{
    task.eShortfall = ItemFailure::Description;
    if (!task.strLogFile.isEmpty())
        AppendLogLine(task.strLogFile,
                      QStringLiteral("描述读取失败 %1：%2").arg(run.Record(task).strUrl, logWords));
    if (!task.bQuiet)
        run.ShowStatus(IDC_STATE2,
                       QCoreApplication::translate("DescriptionReader", "描述读取失败：%1")
                           .arg(ShownFailureWords(logWords)));
}

bool ReadDescriptionPictures(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task,
                             const QString& address)
{
    ST_HTTPREQUEST request(address, QString(), 20000);
    request.strNamedBy = task.strNamedBy;
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    CUrlSource source;
    if (!pages.FetchPage(request, source))
    {
        if (source.Outcome().eResult != FetchResult::Cancelled)
            MissDescription(run, task, FetchFailureLogWords(source.Outcome()));
        return true;
    }
    return AddNumberedPictures(
        run, task, DescriptionPictureAddresses(source.GetBodyText(kDocumentText), address),
        QStringLiteral("描述_"));
}
