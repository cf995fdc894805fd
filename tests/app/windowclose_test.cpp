// SPDX-License-Identifier: GPL-3.0-or-later

#include <future>

#include "tests/app/windowtestfixture.h"

namespace
{

// The texts must match what the window asks word for word, as the checks compare whole lists of
// questions.
const QString kListQuestion = QStringLiteral("正在获取相册，确定要停止并退出吗？");
const QString kDownloadQuestion = QStringLiteral("正在下载，确定要停止并退出吗？");

// Closing the window by Escape or by the caption's close button.
enum class CloseBy
{
    Escape,
    Caption,
};

// Parks a job at the server: HoldRoute's handler blocks on a shared future until ReleaseRoutes
// sets it, so a close request meets a job that is still running. CheckCloseAsksFirst then closes
// the window twice and answers the question differently each time.
class WindowCloseTest : public WindowTest
{
protected:
    void RequestClose(CloseBy how)
    {
        if (how == CloseBy::Escape)
            QTest::keyClick(&m_window, Qt::Key_Escape);
        else
            m_window.close();
    }

    // A shop page or picture that the server answers only when released.
    void HoldRoute(const std::string& address, const std::string& body)
    {
        m_server.Route(address,
                       [this, body, released = m_released](const httplib::Request& request,
                                                           httplib::Response& response)
                       {
                           // Counted before the wait: a count above 0 tells the test that the job
                           // is now blocked at the server.
                           ++m_heldRequests;
                           // The limit ends the wait after 20 seconds when nothing releases the
                           // route, so a failed test cannot hang the server for good.
                           released.wait_for(std::chrono::seconds(20));
                           TestHttpServer::Body(body)(request, response);
                       });
    }
    void ReleaseRoutes()
    {
        // A promise takes its value once; a second set_value throws. Both the answer "yes" and
        // TearDown come here, so the flag guards the second call.
        if (!m_bReleased)
            m_release.set_value();
        m_bReleased = true;
    }
    void TearDown() override
    {
        // A test that stopped early has not released its route yet, so that is done before the
        // base class takes over.
        ReleaseRoutes();
        WindowTest::TearDown();
    }

    // With a job held at the server: a close request answered "no" changes
    // nothing; the next, answered "yes", stops the job and closes the window.
    void CheckCloseAsksFirst(const QString& question, CloseBy first, CloseBy second,
                             std::atomic<std::uint8_t>& state, int runningButton,
                             const QString& runningCaption)
    {
        auto* button = static_cast<QPushButton*>(m_window.Control(runningButton));
        ASSERT_TRUE(ServeUntil([&] { return m_heldRequests > 0; }));
        // The request can reach the server before the button shows its new caption, so both are
        // awaited.
        ASSERT_TRUE(ServeUntil([&] { return button->text() == runningCaption; }));

        RequestClose(first);
        EXPECT_EQ(m_questions, QStringList{question});
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_EQ(state, JOB_RUNNING);
        // Lets queued events through, so a stop that the refused close had posted would show in
        // the caption.
        QCoreApplication::processEvents();
        EXPECT_EQ(button->text(), runningCaption);

        // The route opens while the question is being answered, so the job was still running when
        // the close asked. JobsRunning is checked right after the close, so the close itself must
        // see the job out.
        m_window.m_askQuestion = [this](const QString& text)
        {
            m_questions.append(text);
            ReleaseRoutes();
            return true;
        };
        RequestClose(second);
        EXPECT_EQ(m_questions, (QStringList{question, question}));
        EXPECT_FALSE(m_window.isVisible());
        EXPECT_FALSE(m_window.Jobs().JobsRunning());
        EXPECT_EQ(state, JOB_IDLE);
    }

    std::promise<void> m_release;
    // Initialised from m_release, so it must stay declared after it.
    std::shared_future<void> m_released = m_release.get_future().share();
    bool m_bReleased = false;
    std::atomic<int> m_heldRequests{0};
};

TEST_F(WindowCloseTest, EscapeClosesAnIdleWindowAtOnce)
{
    RequestClose(CloseBy::Escape);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(m_questions.isEmpty());
}

TEST_F(WindowCloseTest, ClosingWhileTheListJobRunsAsksFirst)
{
    HoldRoute("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1", "<html></html>");
    m_window.SetControlText(IDC_URL, QStringLiteral("http://shop3.taobao.com/"));
    static_cast<QPushButton*>(m_window.Control(IDC_GETLIST))->click();
    CheckCloseAsksFirst(kListQuestion, CloseBy::Escape, CloseBy::Caption,
                        m_window.Core().m_nListState, IDC_GETLIST, QStringLiteral("终止获取"));
}

TEST_F(WindowCloseTest, ClosingWhileADownloadRunsAsksFirst)
{
    ServeGbk(m_server, "http://shop7.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("71"), QStringLiteral("围巾"), QStringLiteral("1")},
                          {QStringLiteral("72"), QStringLiteral("手套"), QStringLiteral("2")}},
                         false));
    ServeGbk(m_server, "http://item.taobao.com/item.htm?id=71",
             QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/71.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/w71.jpg_60x60.jpg\"></li></ul></html>"));
    HoldRoute("http://img.example/w71.jpg", "picture");
    GetList(QStringLiteral("http://shop7.taobao.com/"));
    QTemporaryDir save;
    m_window.SetControlText(IDC_SAVEPATH, save.path());
    m_window.Control(IDC_SELECTALL)->setProperty("checked", true);
    static_cast<QPushButton*>(m_window.Control(IDC_DOWNLOAD))->click();
    CheckCloseAsksFirst(kDownloadQuestion, CloseBy::Caption, CloseBy::Escape,
                        m_window.Core().m_nDownState, IDC_DOWNLOAD, QStringLiteral("终止下载"));
    // The stop came during item 71's picture, so the page of item 72 was not read.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=72"), 0);
}

} // namespace
