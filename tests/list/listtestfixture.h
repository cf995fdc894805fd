// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "jobs/jobcontrol.h"
#include "net/netenvironment.h"
#include "tests/support/recordingport.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

// Serves a page as GBK, the way the shops do.
inline void ServeGbk(TestHttpServer& server, const std::string& address, const QString& page)
{
    server.Route(address, TestHttpServer::Body(Std(WideToGbk(page)), "text/html; charset=GBK"));
}

// A program folder, a window that records, the core, and a test server that
// every shop address reaches through the proxy variable, as a user's proxy
// would carry it.
class ListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitNetwork(AppDir());
        m_core.m_strAppDir = AppDir();
        m_core.m_bReady = 1;
        qputenv("http_proxy", m_server.Url("").toUtf8());
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }

    // Serves a page as GBK, the way the shops do.
    void ServeGbk(const std::string& address, const QString& page)
    {
        m_server.Route(address,
                       TestHttpServer::Body(Std(WideToGbk(page)), "text/html; charset=GBK"));
    }

    // Runs the list job on the address as if the user pasted it and pressed 1004.
    void RunListJob(const QString& address)
    {
        m_port.SetControlText(IDC_URL, address);
        m_jobs.OnGetList();
        m_jobs.WaitForJobs();
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < m_core.m_itemList.Count(); ++i)
            titles.append(m_core.m_itemList.At(i).strTitle);
        return titles;
    }

    QTemporaryDir m_dir;
    TestHttpServer m_server;
    RecordingPort m_port;
    CVantrelCore m_core{m_port};
    CJobControl m_jobs{m_core};
};

// One item block of a Taobao listing page.
struct ListingItem
{
    QString id;
    QString title;
    QString sales;
};

inline QString ListingItemBlock(const ListingItem& item)
{
    return QStringLiteral(
               "<dl class=\"item \" data-id=\"%1\"><dt class=\"photo\"><a "
               "href=\"http://item.taobao.com/"
               "item.htm?id=%1\" target=\"_blank\"><img alt=\"%2\" "
               "src=\"http://img.example/%1.gif\" "
               "lazyload=\"http://img.example/%1_240.jpg\"></a></dt><dd class=\"detail\"><a "
               "class=\"item-name\" href=\"http://item.taobao.com/item.htm?id=%1\">%2</a><div "
               "class=\"attribute\"><span class=\"sale-num\">%3</span></div></dd></dl>\r\n")
        .arg(item.id, item.title, item.sales);
}

// A listing page: the nickname, the breadcrumb, the sort bar, the items and,
// when more pages follow, the next-page link.
inline QString ListingPage(const std::vector<ListingItem>& items, bool nextPage,
                           const QString& nick = QStringLiteral("'%E5%B0%8F%E5%BA%97'"))
{
    QString page =
        QStringLiteral("<html><head><title>店铺</title><script>var shop_config = {nickName:%1,"
                       "userId:1};</script></head><body><ol><li><a href=\"/\">首页</a></li><li>"
                       "女装</li></ol><div class=\"filter\">排序：<a>综合</a></div>\r\n")
            .arg(nick);
    for (const ListingItem& item : items)
        page += ListingItemBlock(item);
    if (nextPage)
        page += QStringLiteral("<a class=\"J_SearchAsync next\" href=\"#\">下一页</a>");
    return page +
           QStringLiteral("<form><button type=\"submit\">确定</button></form></body></html>");
}

// A listing page in the forms shops serve today: item addresses without a
// scheme, thumbnails in a lazy attribute, titles as given (they may hold
// character references).
inline QString TodayListingPage(const std::vector<ListingItem>& items)
{
    QString page = ListingPage({}, false);
    QString blocks;
    for (const ListingItem& item : items)
        blocks += QStringLiteral(
                      "<dl class=\"item \" data-id=\"%1\"><dt class=\"photo\"><a "
                      "href=\"//item.taobao.com/item.htm?id=%1\"><img alt=\"\" "
                      "data-ks-lazyload=\"//img.alicdn.com/bao/%1.jpg_240x240.jpg\"></a></dt>"
                      "<dd class=\"detail\"><a class=\"item-name\" "
                      "href=\"//item.taobao.com/item.htm?id=%1\">%2</a><div "
                      "class=\"attribute\"><span class=\"sale-num\">%3</span></div></dd></dl>\r\n")
                      .arg(item.id, item.title, item.sales);
    return page.replace(QStringLiteral("<form>"), blocks + QStringLiteral("<form>"));
}
