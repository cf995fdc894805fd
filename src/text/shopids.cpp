// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/shopids.h"

#include <QRegularExpression>

namespace
{

// The first piece any of the patterns captures, in the order given.
QString FirstCaptured(const QString& text, std::initializer_list<const char*> patterns)
{
    // Each pattern searches the whole text before the next is tried, so the order ranks the
    // sources: "shopId: 9" wins over a "shop_id=7" that stands before it.
    for (const char* pattern : patterns)
    {
        const QRegularExpression expression(QString::fromLatin1(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = expression.match(text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

} // namespace

ST_SHOPIDS FindShopIds(const QString& page, const QString& pageAddress)
{
    ST_SHOPIDS ids;
    ids.strShopId =
        FirstCaptured(page, {R"(\bshopId=(\d+))", R"(["']?\bshopId["']?\s*:\s*["']?(\d+))",
                             R"(name=["']shopId["']\s+value=["'](\d+))", R"(\bshop_id=(\d+))"});
    // The address counts only when the page gave no number: "//shop123.taobao.com" yields "123".
    if (ids.strShopId.isEmpty())
        ids.strShopId = FirstCaptured(pageAddress, {R"(//shop(\d+)\.)"});
    ids.strSellerId =
        FirstCaptured(page, {R"(\buserid=(\d+))", R"(["']?\bsellerId["']?\s*:\s*["']?(\d+))",
                             R"(["']?\buserId["']?\s*:\s*["']?(\d+))", R"(\bseller_?id=(\d+))",
                             R"(\buser_number_id=(\d+))", R"(\buser_id=(\d+))"});
    return ids;
}

QString FindMemberId(const QString& page)
{
    // The "b2b-" is part of the capture and so of the result. The word boundary keeps the second
    // pattern off longer names such as sellerMemberId, which the first takes only in its "=" form.
    return FirstCaptured(page, {R"(\bsellerMemberId=(b2b-[0-9a-z]+))",
                                R"(["']?\b(?:admin)?memberId["']?\s*[:=]\s*["'](b2b-[0-9a-z]+))"});
}
