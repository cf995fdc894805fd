// SPDX-License-Identifier: GPL-3.0-or-later

#include <QNetworkProxy>

#include "tests/app/logintestfixture.h"

namespace
{

using Cookies = QByteArrayList;

// A login page sets one cookie by its header (scripts may not read it) and
// one by script; both go with the program's requests once the window has
// been closed, and stay in the cookie file for the next start.
TEST_F(LoginWindowTest, LoginCookiesGoWithTheProgramsRequests)
{
    m_server.Route("/login.htm",
                   ScriptPage("document.cookie = 'nick=kestrow; path=/; max-age=3600';",
                              {{"Set-Cookie", "session=h1; Path=/; HttpOnly"}}));
    Open(m_server.Url("/login.htm"));
    ASSERT_TRUE(ServeUntilReady());
    const QByteArray session = "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\th1\n";
    // The file is written while the window is open, and again as it closes.
    ASSERT_TRUE(ServeUntil(
        [&]
        { return CookieFileText().contains(session) && CookieFileText().contains("\tnick\t"); }));
    QFile::remove(CookieFile());
    Close();
    const QByteArray file = CookieFileText();
    EXPECT_TRUE(file.contains(session)) << file.toStdString();
    for (const QByteArray& line : Store()->Lines())
        EXPECT_TRUE(file.contains(line + '\n')) << line.toStdString();
    EXPECT_EQ(CookiesSentTo("/check"), (Cookies{"nick=kestrow", "session=h1"}));

    // The next start reads them from the file, and the next window sends them.
    InitNetwork(AppDir());
    EXPECT_EQ(CookiesSentTo("/next"), (Cookies{"nick=kestrow", "session=h1"}));
    Open(QString());
    EXPECT_EQ(CookiesTheBrowserSends("/again"), (Cookies{"nick=kestrow", "session=h1"}));
}

// The cookies of the program's store, also those of a cookie file from an
// earlier start, go with the browser's requests by their host and path;
// scripts do not see the HttpOnly ones.
TEST_F(LoginWindowTest, StoredCookiesGoWithTheBrowsersRequests)
{
    QFile file(CookieFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Netscape HTTP Cookie File\n"
               "127.0.0.1\tFALSE\t/\tFALSE\t0\tkept\tk1\n"
               "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t4102444800\tsecret\ts2\n"
               "127.0.0.1\tFALSE\t/other\tFALSE\t0\telsewhere\tx\n"
               "shop.example\tFALSE\t/\tFALSE\t0\tforeign\ty\n");
    file.close();
    InitNetwork(AppDir());
    m_server.Route("/page.htm", ScriptPage(""));
    Open(m_server.Url("/page.htm"));
    ASSERT_TRUE(ServeUntilReady());
    EXPECT_EQ(CookiesOf(m_server.LastRequest("/page.htm")), (Cookies{"kept=k1", "secret=s2"}));
    QString scriptCookies;
    bool bAnswered = false;
    Page().runJavaScript(QStringLiteral("document.cookie"),
                         [&](const QVariant& result)
                         {
                             scriptCookies = result.toString();
                             bAnswered = true;
                         });
    ASSERT_TRUE(ServeUntil([&] { return bAnswered; }));
    EXPECT_EQ(scriptCookies, QStringLiteral("kept=k1"));
}

// A logout deletes cookies by header and by script: they leave the store,
// the file and the program's requests.
TEST_F(LoginWindowTest, CookiesTheBrowserDeletesLeaveTheStore)
{
    for (const QByteArray name : {"gone", "scripted", "stay"})
        Store()->Add("127.0.0.1\tFALSE\t/\tFALSE\t0\t" + name + "\tv");
    m_server.Route("/logout.htm", ScriptPage("document.cookie = 'scripted=; path=/; max-age=0';",
                                             {{"Set-Cookie", "gone=; Path=/; Max-Age=0"}}));
    Open(m_server.Url("/logout.htm"));
    ASSERT_TRUE(ServeUntilReady());
    EXPECT_EQ(CookiesOf(m_server.LastRequest("/logout.htm")),
              (Cookies{"gone=v", "scripted=v", "stay=v"}));
    ASSERT_TRUE(ServeUntil([] { return !Stored("gone") && !Stored("scripted"); }));
    Close();

    EXPECT_TRUE(Stored("stay"));
    EXPECT_FALSE(CookieFileText().contains("\tgone\t"));
    EXPECT_FALSE(CookieFileText().contains("\tscripted\t"));
    EXPECT_TRUE(CookieFileText().contains("\tstay\tv\n"));
    EXPECT_EQ(CookiesSentTo("/check"), Cookies{"stay=v"});
}

// A cookie another process wrote to the file meanwhile (kestrow-cli, a
// second window) reaches the browser as the window opens, and the window's
// own logins join it in the file without dropping it.
TEST_F(LoginWindowTest, AnotherProcesssCookiesReachTheBrowserAndStayInTheFile)
{
    Store()->Add("127.0.0.1\tFALSE\t/\tFALSE\t0\tmine\tm1");
    ASSERT_TRUE(Store()->Save());
    CCookieStore other(CookieFile());
    other.Add("127.0.0.1\tFALSE\t/\tFALSE\t0\ttheirs\tt1");
    ASSERT_TRUE(other.Save());

    m_server.Route("/login.htm", ScriptPage("", {{"Set-Cookie", "session=s1; Path=/"}}));
    Open(m_server.Url("/login.htm"));
    ASSERT_TRUE(ServeUntilReady());
    EXPECT_EQ(CookiesOf(m_server.LastRequest("/login.htm")), (Cookies{"mine=m1", "theirs=t1"}));
    Close();
    const QByteArray file = CookieFileText();
    for (const QByteArray cookie : {"\tmine\tm1\n", "\ttheirs\tt1\n", "\tsession\ts1\n"})
        EXPECT_TRUE(file.contains(cookie)) << file.toStdString();
}

// The cookie file is the login's one store: a cookie another process took
// out of the file (a logout in kestrow-cli) is gone from the next window too,
// though the browser was given it to keep for an hour.
TEST_F(LoginWindowTest, ACookieTheFileLostIsGoneFromTheNextWindow)
{
    m_server.Route("/login.htm",
                   ScriptPage("", {{"Set-Cookie", "remember=r1; Path=/; Max-Age=3600"}}));
    Open(m_server.Url("/login.htm"));
    ASSERT_TRUE(ServeUntilReady());
    Close();
    ASSERT_TRUE(CookieFileText().contains("\tremember\tr1\n"));

    CCookieStore other(CookieFile());
    other.Remove("127.0.0.1\tFALSE\t/\tFALSE\t0\tremember\tr1");
    ASSERT_TRUE(other.Save());
    InitNetwork(AppDir());
    m_server.Route("/again.htm", ScriptPage(""));
    Open(m_server.Url("/again.htm"));
    ASSERT_TRUE(ServeUntilReady());
    EXPECT_EQ(CookiesOf(m_server.LastRequest("/again.htm")), Cookies{});
    Close();
    EXPECT_FALSE(CookieFileText().contains("\tremember\t"));
}

// Shop hosts reach the server as a proxy: the browser's requests through the
// application's proxy, the program's through the proxy variable.
class ShopHostsTest : public LoginWindowTest
{
protected:
    void SetUp() override
    {
        LoginWindowTest::SetUp();
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.Port()));
        qputenv("http_proxy", m_server.Url("").toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("http_proxy");
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
};

// A domain cookie reaches every host of the shop, a host-only cookie its host
// alone, whichever side received it.
TEST_F(ShopHostsTest, DomainCookiesReachTheShopsOtherHosts)
{
    Store()->Add(".tmall.com\tTRUE\t/\tFALSE\t0\tcna\tc1");
    Store()->Add("tmall.com\tFALSE\t/\tFALSE\t0\thostonly\th1");
    m_server.Route("http://login.taobao.com/member/login.jhtml",
                   ScriptPage("", {{"Set-Cookie", "_tb_token_=t0k; Domain=.taobao.com; Path=/"},
                                   {"Set-Cookie", "lid=u1; Path=/"}}));

    Open(QString());
    EXPECT_EQ(CookiesTheBrowserSends("http://tmall.com/"), (Cookies{"cna=c1", "hostonly=h1"}));
    EXPECT_EQ(CookiesTheBrowserSends("http://www.tmall.com/"), Cookies{"cna=c1"});
    Url()->setText(QStringLiteral("http://login.taobao.com/member/login.jhtml"));
    m_pDialog->OnOpen();
    ASSERT_TRUE(ServeUntil([] { return Stored("_tb_token_") && Stored("lid"); }));
    Close();

    const QList<QByteArray> lines = Store()->Lines();
    EXPECT_TRUE(lines.contains(".taobao.com\tTRUE\t/\tFALSE\t0\t_tb_token_\tt0k"));
    EXPECT_TRUE(lines.contains("login.taobao.com\tFALSE\t/\tFALSE\t0\tlid\tu1"));
    EXPECT_EQ(CookiesSentTo("http://item.taobao.com/item.htm"), Cookies{"_tb_token_=t0k"});
    EXPECT_EQ(CookiesSentTo("http://login.taobao.com/member/check"),
              (Cookies{"_tb_token_=t0k", "lid=u1"}));
}

} // namespace
