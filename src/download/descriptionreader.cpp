#include "download/descriptionreader.h"

#include <QUrl>

#include "core/vantrelcore.h"
#include "download/picturenaming.h"
#include "net/urlsource.h"

namespace
{

constexpr int kDocumentText = TEXT_GUNZIP | TEXT_AUTOUTF8 | TEXT_KEEPNUL;

// The src address of the tag that starts at position, or an empty text.
QString ImageSource(const QString& document, qsizetype position)
{
    const qsizetype tagEnd = document.indexOf(u'>', position);
    const qsizetype limit = tagEnd < 0 ? document.size() : tagEnd;
    const qsizetype source = document.indexOf(u"src=\"", position, Qt::CaseInsensitive);
    if (source < 0 || source >= limit)
        return {};
    const qsizetype begin = source + 5;
    const qsizetype end = document.indexOf(u'"', begin);
    return end < 0 ? QString() : document.mid(begin, end - begin);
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
    for (qsizetype tag = document.indexOf(u"<img", 0, Qt::CaseInsensitive); tag >= 0;
         tag = document.indexOf(u"<img", tag + 4, Qt::CaseInsensitive))
    {
        const QString source = ImageSource(document, tag);
        addresses.append(source.isEmpty() ? QString() : ResolvedAddress(base, source));
    }
    return addresses;
}

bool ReadDescriptionPictures(CVantrelCore& window, const QString& address, int item)
{
    ST_HTTPREQUEST request(address, QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    CUrlSource source;
    if (!source.Fetch(request, 0))
        return true;
    const QStringList addresses =
        DescriptionPictureAddresses(source.GetBodyText(kDocumentText), address);
    for (qsizetype n = 0; n < addresses.size(); ++n)
    {
        if (addresses[n].isEmpty())
            continue;
        AddPictureInfo(window, addresses[n], QStringLiteral("描述_%1").arg(n + 1), QString(), item);
        if (window.m_nDownState == DOWN_ITEMCLOSED || window.m_nDownState == DOWN_STOP)
            return false;
    }
    return true;
}
