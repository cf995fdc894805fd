// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/offerpagereader.h"

#include "download/itempagefetch.h"
#include "download/sidefiles.h"
#include "tests/download/downloadtestfixture.h"
#include "text/pageforms.h"

namespace
{

// Runs ReadOfferPage against small offer pages answered by the fixture's test server. A test
// builds a page with OfferPage(), routes it under kOffer, chooses what to save through
// SaveSet().wFlags and calls Read(), which leaves the picture addresses, file names and video
// address in the shared m_task. SetUp() has routed the description by then, so a built page leads
// on to it. Routes and flags must be in place before Read().
const std::string kOffer = "http://detail.1688.com/offer/55.html";
const std::string kDescription = "http://img.example/tfscom/TB55";

// The address in the div has to stay equal to kDescription, or the reader would ask for a page
// SetUp() did not route. arg() fills the %1 of the template and does not look again inside the
// inserted text, so percent signs in a page's script data survive.
QString OfferPage(const QString& pictures)
{
    return QStringLiteral("<html><div id=\"desc-lazyload-container\" "
                          "data-tfs-url=\"http://img.example/tfscom/TB55\"></div>%1</html>")
        .arg(pictures);
}

class OfferPageTest : public DownloadTest
{
protected:
    // The description holds one picture, od1.jpg, with its slashes and quotes escaped. The tests
    // expect its plain address, so they check the unescaping as well.
    void SetUp() override
    {
        DownloadTest::SetUp();
        m_core.m_nListType = 2;
        m_item = AddItem(QString::fromStdString(kOffer), QStringLiteral("offer"));
        m_core.m_nDownState = JOB_RUNNING; // as the download job reads items
        // Offer descriptions come as a script string with escaped markup.
        ServeGbk(kDescription,
                 QStringLiteral("var offer_details={\"content\":\"<p><img "
                                "src=\\\"http:\\/\\/img.example\\/od1.jpg\\\"></p>\"};"));
    }

    // Does not clear m_task, so a loop over cases has to call ResetTask() before each read. nItem
    // is set here each time and therefore holds after such a reset too.
    void Read()
    {
        CItemPageFetch pages(nullptr, nullptr);
        m_task.nItem = m_item;
        ReadOfferPage(NewRun(), pages, m_task);
    }

    int m_item = 0;
};

// The preview values must stay out of the list. File names are numbered by kind: the fourth
// address becomes 主图_4.jpg, and the fifth, the first one from the description, starts again at
// 描述_1.jpg.
TEST_F(OfferPageTest, OriginalPicturesInPageOrderThenTheDescription)
{
    QString data;
    for (int i = 1; i <= 4; ++i)
        data += QStringLiteral("{\"preview\":\"x\",\"original\":\"http://img.example/o%1.jpg\"},")
                    .arg(i);
    ServeGbk(kOffer, OfferPage(data));
    Read();
    EXPECT_EQ(m_task.arrUrls, (QStringList{QStringLiteral("http://img.example/o1.jpg"),
                                           QStringLiteral("http://img.example/o2.jpg"),
                                           QStringLiteral("http://img.example/o3.jpg"),
                                           QStringLiteral("http://img.example/o4.jpg"),
                                           QStringLiteral("http://img.example/od1.jpg")}));
    // value() gives an empty string for an index past the end, so a list that is too short fails
    // the comparison instead of ending the test run.
    EXPECT_EQ(m_task.arrNames.value(3), QStringLiteral("主图_4.jpg"));
    EXPECT_EQ(m_task.arrNames.value(4), QStringLiteral("描述_1.jpg"));
}

// Pins what is taken from a style: the address runs on through the closing parenthesis, and the
// one in quotes inside url() is not listed.
TEST_F(OfferPageTest, BackgroundStylesKeepTheirAddressesUncut)
{
    ServeGbk(kOffer,
             OfferPage(QStringLiteral(
                 "<a style=\"background-image:url(http://img.example/bg_1.jpg)\"></a>"
                 "<a style='background-image:url(\"http://img.example/quoted.jpg\")'></a>")));
    SaveSet().wFlags = SAVE_MAINONLY;
    Read();
    EXPECT_EQ(m_task.arrUrls, QStringList{QStringLiteral("http://img.example/bg_1.jpg)")});
    EXPECT_EQ(m_task.arrNames, QStringList{QStringLiteral("主图_1.jpg")});
}

// kOffer has no route here; the picture can come from nowhere but the text kept in m_strItemInfo.
TEST_F(OfferPageTest, TheKeptPageOfASingleOfferIsUsedWithoutARequest)
{
    m_core.m_strItemInfo.Set(
        OfferPage(QStringLiteral("\"original\":\"http://img.example/k.jpg\"")));
    SaveSet().wFlags = SAVE_MAINONLY;
    Read();
    EXPECT_EQ(m_task.arrUrls, QStringList{QStringLiteral("http://img.example/k.jpg")});
    EXPECT_EQ(m_server.Requests(kOffer), 0);
}

// The page does hold an "original" address, so the empty list shows that the missing description
// container ends the reading before pictures are collected. The failure is told once and also
// written to log.err.
TEST_F(OfferPageTest, APageWithoutTheDescriptionIsNeverReadForPictures)
{
    ServeGbk(kOffer, QStringLiteral("<html>\"original\":\"http://img.example/o1.jpg\"</html>"));
    Read();
    EXPECT_TRUE(m_task.arrUrls.isEmpty());
    EXPECT_EQ(ToldSince(0).size(), 1);
    EXPECT_TRUE(QFile::exists(AppDir() + QStringLiteral("log.err")));
}

// The offer page must be served even so, because the description's address is found in it.
TEST_F(OfferPageTest, DescriptionOnlyLeavesTheMainPicturesOut)
{
    ServeGbk(kOffer, OfferPage(QStringLiteral("\"original\":\"http://img.example/o1.jpg\"")));
    SaveSet().wFlags = SAVE_DESCONLY;
    Read();
    EXPECT_EQ(m_task.arrUrls, QStringList{QStringLiteral("http://img.example/od1.jpg")});
}

// The main video an offer page of 2024 names in its script data is noted
// for the job, which stores it after the pictures; only with the switch on,
// and only where the main pictures are wanted.
TEST_F(OfferPageTest, TheMainVideoIsNotedWithTheSwitchAndTheMainPictures)
{
    const QString page = OfferPage(
        QStringLiteral("<script>window.__INIT_DATA=") +
        QString::fromUtf8(ReadRealPage(QStringLiteral("1688-offer-initdata-2024-1.json"))) +
        QStringLiteral("</script>"));
    ServeUtf8(kOffer, page);
    const QString video = QStringLiteral(
        "https://cloud.video.taobao.com/play/u/2926666289/p/2/e/6/t/1/343279347174.mp4");
    const struct
    {
        bool bVideos;
        std::uint16_t flags;
        QString expected;
    } cases[] = {
        {false, 0, QString()},
        {true, 0, video},
        {true, SAVE_MAINONLY, video},
        {true, SAVE_DESCONLY, QString()},
    };
    for (const auto& c : cases)
    {
        // The second and third cases leave an address in strVideoFound while the last one expects
        // none, so each case needs a fresh task.
        ResetTask();
        m_core.m_bMainVideos = c.bVideos;
        SaveSet().wFlags = c.flags;
        Read();
        EXPECT_EQ(m_task.strVideoFound, c.expected) << c.bVideos << ' ' << c.flags;
        // The reader goes no further than noting the address; it must not fill arrVideos itself.
        EXPECT_TRUE(m_task.arrVideos.isEmpty());
    }
}

// As the item reader: the offer reader ends right after the picture that
// closed the item or that was being added when the user stopped.
TEST_F(OfferPageTest, AClosedOrStoppedOfferEndsTheReaderAfterThePictureBeingAdded)
{
    const QString o1 = QStringLiteral("http://img.example/o1.jpg");
    const QString o2 = QStringLiteral("http://img.example/o2.jpg");
    const QString od1 = QStringLiteral("http://img.example/od1.jpg");
    // Closing at o2 keeps o1, the picture added before it. A stop during the description's loading
    // still lets od1 in, since that picture is finished before the reader looks at the stop, but
    // not od2.
    const std::vector<ST_READERSTOP> cases = {
        {"closed at a main picture", o2, 0, false, {o1}, kItemClosed, 0},
        {"stopped at a main picture", {}, 1, false, {o1}, DOWN_STOP, 0},
        {"stopped while the description loads", {}, 0, true, {o1, o2, od1}, DOWN_STOP, 1},
    };
    ServeGbk(kOffer, OfferPage(QStringLiteral("\"original\":\"http://img.example/o1.jpg\","
                                              "\"original\":\"http://img.example/o2.jpg\"")));
    // Two pictures are needed here: with one alone, a reader that ignored the stop would give the
    // same list.
    const std::string description = Std(WideToGbk(QStringLiteral(
        "var offer_details={\"content\":\"<img src=\\\"http://img.example/od1.jpg\\\">"
        "<img src=\\\"http://img.example/od2.jpg\\\">\"};")));
    CheckReaderStops(cases, kDescription, description, [this] { Read(); });
}

// The real offer pages name their pictures with https only: no main picture
// passes the "http://" test, and the page is not an error.
TEST_F(OfferPageTest, RealOfferPage)
{
    m_server.Route(kOffer,
                   TestHttpServer::Body(Std(ReadRealPage(QStringLiteral("1688-offer-1.html"))),
                                        "text/html; charset=GBK"));
    SaveSet().wFlags = SAVE_MAINONLY;
    Read();
    EXPECT_TRUE(m_task.arrUrls.isEmpty());
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_FALSE(QFile::exists(AppDir() + QStringLiteral("log.err")));
}

} // namespace
