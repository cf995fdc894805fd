// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/picturenaming.h"

#include <atomic>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/controlids.h"
#include "core/jobstates.h"
#include "download/downrun.h"
#include "download/itemtask.h"
#include "download/sidefiles.h"
#include "tests/download/readerstate.h"
#include "tests/support/recordingport.h"
#include "text/filename.h"

namespace
{

// A picture as a reader hands it over: address and name text.
using Picture = std::pair<QString, QString>;

// Joining the list gives one string, so a failed comparison prints the whole list of names, for
// example "abc_1.jpg|abc_2.jpg".
std::string Show(const QStringList& names)
{
    return names.join(u'|').toStdString();
}

QByteArray Utf16Le(const QString& text)
{
    // Copies the code units in the machine's own byte order, two bytes for each, so the result is
    // little-endian only on a little-endian machine. The size counts code units, which leaves out
    // the terminating zero and counts a surrogate pair as four bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A save folder, a window that records, and a job of two items: "abc"
// (rated 4, sold 5) and "second", both taken by the job, from the shop
// folder "shop/".
class NamingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ResetTask(SaveFolder());
        m_inputs.strShopDir = QStringLiteral("shop/");
        ST_PERLISTRECORD record;
        record.strTitle = QStringLiteral("abc");
        record.nRating = 4;
        record.nSales = 5;
        // AddRecord takes the record by value, so the same object serves for the second item. Only
        // the title changes before that, which is why "second" is also rated 4 and sold 5.
        AddRecord(record);
        record.strTitle = QStringLiteral("second");
        AddRecord(record);
        m_inputs.nSelected = 2;
        // Album mode 1 with no album prefix or suffix adds no item folder, so pictures stay
        // directly in the save folder. Tests that need a folder named after the item set the mode
        // to 0 themselves.
        Rules().nAlbumMode = 1;
    }
    void TearDown() override { ResetTask(QString()); }

    void ResetTask(const QString& folder)
    {
        // A fresh task drops the names, addresses and closed mark of the reading before. The rules
        // in m_inputs and the value of m_state are left alone, so a table row has to set those it
        // depends on.
        m_task = {};
        m_task.strFolder = folder;
        m_task.strSaveRoot = folder;
    }

    // Lists a record as the list job does; its place in the list.
    int AddRecord(ST_PERLISTRECORD record)
    {
        // The serial counts from 0 and stays equal to the record's index: "abc" gets 0 and
        // "second" gets 1. The naming codes show it counted from 1. nSelected is not touched here.
        record.nSerial = m_inputs.nListed++;
        m_inputs.records.append(record);
        return record.nSerial;
    }

    // The trailing slash matters, because the tests append folder and file names to this text
    // directly.
    QString SaveFolder() const { return m_dir.path() + u'/'; }
    // Gives access to the rules in place. Read builds a new CDownRun from m_inputs at each call,
    // so changes have to be made before Read.
    ST_SAVESET& Rules() { return m_inputs.rules; }

    // Adds pictures the way a page reader does: it stops as soon as the item
    // is closed or the job is stopped (m_state shows a stop that came before).
    void Read(int item, const std::vector<Picture>& pictures)
    {
        // The stop object is new for each call, so a stop that m_state already shows is requested
        // again on it before the run is built.
        CDownStop stop(m_state);
        if (m_state == DOWN_STOP)
            stop.Stop(DownStop::User);
        const CDownRun run(m_inputs, m_port, {}, stop);
        m_task.nItem = item;
        for (const auto& [address, nameText] : pictures)
        {
            // The check comes after the adding, so the first picture is offered even when the job
            // was stopped beforehand. The row with an earlier stop relies on this: AddPictureInfo
            // itself has to refuse the picture.
            AddPictureInfo(run, m_task, address, nameText, QString());
            if (IsItemClosed(run, m_task))
                return;
        }
    }

    // Where the reader left the item.
    std::uint8_t ReaderState() const
    {
        // The stop is tested first so that it wins over a closed item; otherwise a task with
        // bClosed set would hide the user's request.
        if (m_state == DOWN_STOP)
            return DOWN_STOP;
        return m_task.bClosed ? kItemClosed : m_state.load();
    }

    // Declared first and therefore destroyed last: the folder on disk is removed only after the
    // task and the other members are gone.
    QTemporaryDir m_dir;
    RecordingPort m_port;
    ST_DOWNINPUTS m_inputs;
    std::atomic<std::uint8_t> m_state{JOB_RUNNING};
    ST_ITEMTASK m_task;
};

TEST_F(NamingTest, AddPictureInfo_NamesByTheRules)
{
    // Each row reads its pictures for item 0, titled "abc", into a fresh task. The expected names
    // stand in the order of the pictures.
    struct Case
    {
        const char* label;
        std::uint8_t nameMode;
        QString prefix;
        QString suffix;
        QString replaceFrom;
        QString replaceTo;
        std::vector<Picture> pictures;
        QStringList expected;
    };
    // Its last part is "1.jpg", which could pass for a sequence number. Rows using this address
    // therefore run in modes 0, 1 or 7, where the name does not come from the address.
    const QString img = QStringLiteral("http://img.example/p/1.jpg");
    // Replacement works on the prefix before cleaning: in "aba|b_" with "a|b" to "1|2", a becomes
    // 1 and b becomes 2, giving "121|2_", and cleaning drops the bar: "1212_". With lists of
    // unequal length "a|b" is one text, so "aba|b_" becomes "ab1_". In the escape row, item 0
    // yields 1 for ?3, rating 4 for ?4, sales 5 for ?5, 2 for both ?6 and ?7, "shop" for ?8 and
    // "0001" for ?9; the sequence number 1 and the suffix "-1" follow.
    const Case cases[] = {
        {"sequence with the title as prefix",
         1,
         QStringLiteral("?1_"),
         {},
         {},
         {},
         {{img, QStringLiteral("主图_1")}, {img, QStringLiteral("主图_2")}, {img, {}}},
         {QStringLiteral("abc_1.jpg"), QStringLiteral("abc_2.jpg"), QStringLiteral("abc_3.jpg")}},
        {"unknown name mode acts as the sequence",
         7,
         {},
         {},
         {},
         {},
         {{img, QStringLiteral("主图_1")}},
         {QStringLiteral("1.jpg")}},
        {"last part of the address",
         2,
         {},
         {},
         {},
         {},
         {{QStringLiteral("http://img.example/a/T1xyz.png"), {}}},
         {QStringLiteral("T1xyz.png")}},
        {"address ending in a slash leaves prefix and escapes",
         2,
         QStringLiteral("p?2_"),
         {},
         {},
         {},
         {{QStringLiteral("http://img.example/a/"), {}}},
         {QStringLiteral("p1_.jpg")}},
        {"address without a slash behind its start",
         2,
         {},
         {},
         {},
         {},
         {{QStringLiteral("/x.png"), {}}, {QStringLiteral("noslash"), {}}},
         {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")}},
        {"the first of two addresses names the picture",
         2,
         {},
         {},
         {},
         {},
         {{QStringLiteral("http://a.example/first.png\r\nhttp://b.example/second.gif"), {}}},
         {QStringLiteral("first.png")}},
        {"name text without a picture extension",
         0,
         {},
         {},
         {},
         {},
         {{img, QStringLiteral("价格12.50元_主图_1")}},
         {QStringLiteral("价格12.50元_主图_1.jpg")}},
        {"name text cleaned; an empty one gives the title",
         0,
         {},
         {},
         {},
         {},
         {{img, QStringLiteral("a/b:c*d?e")},
          {img, QStringLiteral("x\ty")},
          {img, QStringLiteral("..")},
          {img, {}}},
         {QStringLiteral("abcde.jpg"), QStringLiteral("x_y.jpg"), QStringLiteral("。。.jpg"),
          QStringLiteral("abc.jpg")}},
        {"duplicates ignoring letter case",
         0,
         {},
         {},
         {},
         {},
         {{img, QStringLiteral("A.PNG")},
          {img, QStringLiteral("a.png")},
          {img, QStringLiteral("a.png")}},
         {QStringLiteral("A.PNG"), QStringLiteral("a(1).png"), QStringLiteral("a(2).png")}},
        // The name text loses its "|" in cleaning; the prefix keeps it for the lists.
        {"replacement lists item by item",
         1,
         QStringLiteral("aba|b_"),
         {},
         QStringLiteral("a|b"),
         QStringLiteral("1|2"),
         {{img, {}}, {img, QStringLiteral("xa|by")}},
         {QStringLiteral("1212_1.jpg"), QStringLiteral("1212_2.jpg")}},
        {"replacement lists of different length replace the whole text",
         1,
         QStringLiteral("aba|b_"),
         {},
         QStringLiteral("a|b"),
         QStringLiteral("1"),
         {{img, {}}},
         {QStringLiteral("ab1_1.jpg")}},
        {"an empty replacement list replaces nothing",
         0,
         {},
         {},
         {},
         QStringLiteral("1"),
         {{img, QStringLiteral("ab")}},
         {QStringLiteral("ab.jpg")}},
        {"escape codes",
         1,
         QStringLiteral("?3_?4_?5_?6_?7_?8_?9_"),
         QStringLiteral("-?2"),
         {},
         {},
         {{img, {}}},
         {QStringLiteral("1_4_5_2_2_shop_0001_1-1.jpg")}},
        {"an absolute name is kept",
         1,
         QStringLiteral("?1_"),
         {},
         {},
         {},
         {{img, QStringLiteral("/abs/dir/pic.png")}, {img, QStringLiteral("D:\\pics\\x.gif")}},
         {QStringLiteral("/abs/dir/pic.png"), QStringLiteral("D:\\pics\\x.gif")}},
    };
    for (const Case& c : cases)
    {
        // Sequence numbers and the set of taken names depend on what the task already holds, so
        // without the reset a row would go on from the row before.
        ResetTask(SaveFolder());
        Rules().nNameMode = c.nameMode;
        // All four text fields are written for every row, also when empty, so that no prefix,
        // suffix or replacement list carries over.
        SetFieldText(Rules().szPrefix, c.prefix);
        SetFieldText(Rules().szSuffix, c.suffix);
        SetFieldText(Rules().szReplaceFrom, c.replaceFrom);
        SetFieldText(Rules().szReplaceTo, c.replaceTo);
        Read(0, c.pictures);
        EXPECT_EQ(Show(m_task.arrNames), Show(c.expected)) << c.label;
        // Addresses, headers and names are parallel lists: each picture adds one entry to each,
        // also when its name had to be marked or made up.
        EXPECT_EQ(m_task.arrUrls.size(), qsizetype(c.pictures.size())) << c.label;
        EXPECT_EQ(m_task.arrHeaders.size(), qsizetype(c.pictures.size())) << c.label;
        // The folder stays as it was, even in the row whose names are absolute paths; those paths
        // stay in the name and do not move the task's folder.
        EXPECT_EQ(m_task.strFolder, SaveFolder()) << c.label;
    }
    // Checked once after the loop, so it reflects the last row, which adds two pictures. The count
    // belongs to the current task, not to all rows together.
    EXPECT_EQ(m_port.Text(IDC_STATE2), QStringLiteral("已获取到2张图片信息"));
}

// A name that is itself a marked copy of another takes a mark of its own,
// and the plain name's copies go on with the next mark that is free.
TEST_F(NamingTest, AddPictureInfo_MarkedNamesAmongCopiesStayApart)
{
    Rules().nNameMode = 0;
    const QString img = QStringLiteral("http://img.example/1.jpg");
    // Traced in order: "a" is free; "A" folds to the same name and takes (1); "a(2)" is still free
    // and is kept. "a(1)" collides with "A(1)" and becomes "a(1)(1)". The next "a" finds marks 1
    // and 2 taken and gets (3), and the last one gets (4).
    Read(0, {{img, QStringLiteral("a")},
             {img, QStringLiteral("A")},
             {img, QStringLiteral("a(2)")},
             {img, QStringLiteral("a(1)")},
             {img, QStringLiteral("a")},
             {img, QStringLiteral("a")}});
    EXPECT_EQ(Show(m_task.arrNames),
              Show({QStringLiteral("a.jpg"), QStringLiteral("A(1).jpg"), QStringLiteral("a(2).jpg"),
                    QStringLiteral("a(1)(1).jpg"), QStringLiteral("a(3).jpg"),
                    QStringLiteral("a(4).jpg")}));
}

TEST_F(NamingTest, AddPictureInfo_NumbersManyEqualNamesInTurn)
{
    Rules().nNameMode = 2;
    // Mode 2 takes "a.jpg" from the address for all 300 pictures. The first keeps the plain name
    // and the other 299 need the marks (1) to (299), with no gap or repeat.
    Read(0, std::vector<Picture>(300, {QStringLiteral("http://img.example/p/a.jpg"), {}}));
    QStringList expected{QStringLiteral("a.jpg")};
    for (int n = 1; n < 300; ++n)
        expected.append(QStringLiteral("a(%1).jpg").arg(n));
    EXPECT_EQ(Show(m_task.arrNames), Show(expected));
}

// A name counts as taken exactly when FindPictureName finds it: the same
// letter-case folding, also beyond ASCII and for surrogate pairs.
TEST_F(NamingTest, AddPictureInfo_TakenNamesAreThoseFindPictureNameFinds)
{
    // The rows follow folding of one character to one character: "ς" and "Σ" meet, while "ß" and
    // "ss" stay different, as only a folding that changes the length would join them. The Deseret
    // rows need a surrogate pair to be folded as one character, not as two halves.
    struct Case
    {
        QString first;
        QString second;
        bool bTaken;
    } cases[] = {
        {QStringLiteral("é"), QStringLiteral("É"), true},
        {QStringLiteral("K"), QStringLiteral("\u212A"), true}, // Kelvin sign
        {QStringLiteral("Σ"), QStringLiteral("ς"), true},
        {QStringLiteral("ǅ"), QStringLiteral("ǆ"), true},
        {QStringLiteral("ß"), QStringLiteral("ss"), false},
        {QStringLiteral("\u0130"), QStringLiteral("i\u0307"), false},
        {QStringLiteral("\U00010400"), QStringLiteral("\U00010428"), true}, // Deseret
        {QStringLiteral("\U00010400"), QStringLiteral("\U00010401"), false},
    };
    Rules().nNameMode = 0;
    const QString img = QStringLiteral("http://img.example/1.jpg");
    for (const Case& c : cases)
    {
        ResetTask(SaveFolder());
        Read(0, {{img, c.first}});
        // The first name has to arrive unchanged, or the lookup and the second reading below would
        // be testing some other name.
        ASSERT_EQ(m_task.arrNames, QStringList{c.first + QStringLiteral(".jpg")});
        // The list holds one name, so a match can only be at index 0; a name that is not found
        // gives -1.
        EXPECT_EQ(FindPictureName(m_task.arrNames, c.second + QStringLiteral(".jpg")) == 0,
                  c.bTaken)
            << c.second.toStdString();
        // There is no reset before this reading, so the second name meets the first in the same
        // task and lands at index 1.
        Read(0, {{img, c.second}});
        // The name keeps its own letter case and only gains the mark: "É" after "é" becomes
        // "É(1).jpg", while "ss" after "ß" stays "ss.jpg". value(1) gives an empty string if the
        // picture was not added, so the check fails instead of reading past the end.
        EXPECT_EQ(m_task.arrNames.value(1),
                  c.second + (c.bTaken ? QStringLiteral("(1).jpg") : QStringLiteral(".jpg")))
            << c.second.toStdString();
    }
}

TEST_F(NamingTest, AddPictureInfo_EmptyNameGetsATimeStamp)
{
    Rules().nNameMode = 2;
    // The address ends in a slash, and there is no prefix, suffix or name text, so nothing is left
    // to build a name from. A prefix alone would be enough, as "p1_.jpg" in the rules table shows.
    Read(0, {{QStringLiteral("http://img.example/a/"), {}}});
    ASSERT_EQ(m_task.arrNames.size(), 1);
    // The time is not known in advance, so only the form is checked: fourteen digits and the
    // default extension.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{14}\\.jpg$")).match(m_task.arrNames[0]).hasMatch())
        << m_task.arrNames[0].toStdString();
}

TEST_F(NamingTest, AddPictureInfo_MakesTheItemFolderOnTheFirstPicture)
{
    // Mode 0 puts the title between the album prefix and suffix, and mode 1 leaves the title out.
    // For item 1, "[?3]" gives "[2]" and "_?9?1?2" gives "_0002second2": the code ?2 is not
    // replaced, and cleaning only removes its question mark.
    struct Case
    {
        std::uint8_t albumMode;
        QString albumPrefix;
        QString albumSuffix;
        int item;
        QString folder; // under the save folder
    } cases[] = {
        {0, {}, {}, 0, QStringLiteral("abc/")},
        // Folder names know ?1, ?3 and ?9 only.
        {0, QStringLiteral("[?3]"), QStringLiteral("_?9?1?2"), 1,
         QStringLiteral("[2]second_0002second2/")},
        {1, QStringLiteral("a/b"), {}, 0, QStringLiteral("ab/")},
        {1, {}, {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        ResetTask(SaveFolder());
        Rules().nAlbumMode = c.albumMode;
        SetFieldText(Rules().szAlbumPrefix, c.albumPrefix);
        SetFieldText(Rules().szAlbumSuffix, c.albumSuffix);
        // Two pictures are read so that a folder added again at the second one would show up as a
        // nested path such as "abc/abc/".
        Read(c.item, {{QStringLiteral("http://img.example/1.jpg"), QStringLiteral("主图_1")},
                      {QStringLiteral("http://img.example/2.jpg"), QStringLiteral("主图_2")}});
        const QString folder = SaveFolder() + c.folder;
        EXPECT_EQ(m_task.strFolder, folder);
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    }
}

TEST_F(NamingTest, AddPictureInfo_KeepsFolderAndNameWithin250Characters)
{
    struct Case
    {
        // The length includes the closing slash. What is left of 250 is the room for the name
        // before its extension and mark: 240 leaves 10 characters, and 250 leaves none, so only
        // ".jpg" and "(1).jpg" remain. In the emoji row the tenth character is the first half of a
        // pair, so the cut falls back to nine.
        qsizetype folderChars;
        std::vector<Picture> pictures;
        QStringList expected;
    } cases[] = {
        // The extension is split off after the cut.
        {240,
         {{QStringLiteral("http://img.example/1.jpg"), QStringLiteral("abcdefghijklmnop.png")}},
         {QStringLiteral("abcdefghij.jpg")}},
        // A cut never leaves half of a surrogate pair.
        {240,
         {{QStringLiteral("http://img.example/1.jpg"), QStringLiteral("123456789\U0001F600x")}},
         {QStringLiteral("123456789.jpg")}},
        {250,
         {{QStringLiteral("http://img.example/1.jpg"), QStringLiteral("name")},
          {QStringLiteral("http://img.example/2.jpg"), QStringLiteral("name")}},
         {QStringLiteral(".jpg"), QStringLiteral("(1).jpg")}},
    };
    Rules().nNameMode = 0;
    for (const Case& c : cases)
    {
        // One character is taken off the filler for the slash that closes the folder name.
        const QString folder =
            SaveFolder() + QString(c.folderChars - SaveFolder().size() - 1, u'd') + u'/';
        // Guards the row itself: a temporary folder whose path is already too long could not be
        // padded to the wanted length.
        ASSERT_EQ(folder.size(), c.folderChars);
        ResetTask(folder);
        Read(0, c.pictures);
        EXPECT_EQ(Show(m_task.arrNames), Show(c.expected));
    }
}

// Chinese titles take three bytes a character: folder and picture names are
// cut to the 255 bytes a name may hold, with room for extension and mark.
TEST_F(NamingTest, AddPictureInfo_FitsLongChineseNamesIntoTheFileSystem)
{
    ST_PERLISTRECORD record;
    record.strTitle = QStringLiteral("女").repeated(100);
    // The title has 100 characters, which are 300 bytes in UTF-8, so the byte limit applies long
    // before the limit of 250 characters to the path would matter for the folder name.
    const int item = AddRecord(record);
    Rules().nAlbumMode = 0;
    Rules().nNameMode = 0;
    const QString img = QStringLiteral("http://img.example/1.jpg");
    Read(item, {{img, {}}, {img, {}}, {img, {}}});

    // 85 characters of three bytes fill the 255 bytes exactly; a folder name needs no room for an
    // extension.
    const QString folder = SaveFolder() + QStringLiteral("女").repeated(85) + u'/';
    EXPECT_EQ(m_task.strFolder, folder);
    // 83 characters take 249 bytes and ".jpg" makes 253; one more would give 256.
    const QString stem = QStringLiteral("女").repeated(83);
    // The mark takes three more bytes, so one more character goes: 246 + 3 + 4 = 253, while 83
    // characters would come to 256.
    const QString marked = QStringLiteral("女").repeated(82);
    const QStringList expected = {stem + QStringLiteral(".jpg"), marked + QStringLiteral("(1).jpg"),
                                  marked + QStringLiteral("(2).jpg")};
    EXPECT_EQ(Show(m_task.arrNames), Show(expected));
    for (const QString& name : m_task.arrNames)
    {
        EXPECT_LE(name.toUtf8().size(), kMaxNameBytes);
        // Creating the file shows that the file system really takes the name, and that the item
        // folder was made during the reading.
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    }
}

TEST_F(NamingTest, AddPictureInfo_SkipDoneClosesTheItemAtTheRecordedPicture)
{
    Rules().nAlbumMode = 0;
    // The folder has to exist before the done record can be written into it; AddPictureInfo would
    // make it only at the first picture.
    QDir().mkdir(SaveFolder() + QStringLiteral("abc"));
    WriteDoneRecord(QStringLiteral("http://img.example/3.jpg"),
                    SaveFolder() + QStringLiteral("abc/"));
    std::vector<Picture> pictures;
    for (int n = 1; n <= 5; ++n)
        pictures.push_back({QStringLiteral("http://img.example/%1.jpg").arg(n), {}});

    // The record names picture 3. Starting at index 0, pictures 1 and 2 are added and picture 3
    // closes the item; starting at index 2, the first picture offered is the recorded one and
    // nothing is added. Without the flag all five are taken.
    struct Case
    {
        std::uint16_t flags;
        std::uint8_t stateBefore;
        int firstPicture; // where the reader starts in the item's pictures
        qsizetype added;
        std::uint8_t stateAfter;
    } cases[] = {
        {SAVE_SKIPDONE, JOB_RUNNING, 0, 2, kItemClosed},
        {SAVE_SKIPDONE, JOB_RUNNING, 2, 0, kItemClosed},
        {0, JOB_RUNNING, 0, 5, JOB_RUNNING},
        // The user's stop request is never turned into a closed item.
        {SAVE_SKIPDONE, DOWN_STOP, 2, 0, DOWN_STOP},
    };
    for (const Case& c : cases)
    {
        ResetTask(SaveFolder());
        Rules().wFlags = c.flags;
        m_state = c.stateBefore;
        Read(0, std::vector<Picture>(pictures.begin() + c.firstPicture, pictures.end()));
        EXPECT_EQ(m_task.arrUrls.size(), c.added) << c.flags << " " << c.firstPicture;
        EXPECT_EQ(ReaderState(), c.stateAfter) << c.flags << " " << c.firstPicture;
        // Holds for each row, also without the flag and after a stop: the recorded address is
        // loaded into the task whether or not it is used to skip.
        EXPECT_EQ(m_task.strDoneFirst, QStringLiteral("http://img.example/3.jpg"));
    }
}

// An item's video takes its own name after the pictures, whatever the
// naming rules make of the pictures' names: "视频_N.mp4" in the item folder
// (which a video alone makes), cut to the path limit, kept apart from the
// names taken, and skipped as a picture is when an earlier download had it
// first.
TEST_F(NamingTest, AddVideoInfo_NamesTheVideoApartFromTheRules)
{
    const QString video =
        QStringLiteral("https://cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/7.mp4");
    const struct
    {
        const char* what;
        // With 248 characters of folder, two are left of the 250, so "视频_1" is cut to "视频" before
        // the extension is added.
        qsizetype folderChars; // 0: the save folder
        std::uint8_t albumMode;
        std::uint16_t flags;
        int pictures;               // pictures read before the video
        int videos;                 // videos added
        QString doneFirst;          // the item folder's done record
        QStringList expected;       // the task's names
        QList<qsizetype> positions; // arrVideos
    } cases[] = {
        {"after the pictures",
         0,
         1,
         0,
         2,
         1,
         {},
         {QStringLiteral("abc_1.jpg"), QStringLiteral("abc_2.jpg"), QStringLiteral("视频_1.mp4")},
         {2}},
        {"two videos",
         0,
         1,
         0,
         1,
         2,
         {},
         {QStringLiteral("abc_1.jpg"), QStringLiteral("视频_1.mp4"), QStringLiteral("视频_2.mp4")},
         {1, 2}},
        {"alone, in the item folder", 0, 0, 0, 0, 1, {}, {QStringLiteral("视频_1.mp4")}, {0}},
        {"a long folder", 248, 1, 0, 0, 1, {}, {QStringLiteral("视频.mp4")}, {0}},
        {"skipped as done", 0, 1, SAVE_SKIPDONE, 1, 1, video, {QStringLiteral("abc_1.jpg")}, {}},
        {"kept without the switch",
         0,
         1,
         0,
         1,
         1,
         video,
         {QStringLiteral("abc_1.jpg"), QStringLiteral("视频_1.mp4")},
         {1}},
    };
    Rules().nNameMode = 1;
    // The prefix gives the pictures names such as "abc_1.jpg". It would show in the video names if
    // the naming rules were applied to them.
    SetFieldText(Rules().szPrefix, QStringLiteral("?1_"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QString folder =
            c.folderChars == 0
                ? SaveFolder()
                : SaveFolder() + QString(c.folderChars - SaveFolder().size() - 1, u'd') + u'/';
        // The padded folder does not exist yet, and a done record can be written only into an
        // existing folder.
        QDir().mkpath(folder);
        // Rows share the save folder, so a record left by an earlier row would otherwise still
        // count in a later one.
        QFile::remove(folder + QStringLiteral("pic.xaj"));
        if (!c.doneFirst.isEmpty())
            WriteDoneRecord(c.doneFirst, folder);
        ResetTask(folder);
        Rules().nAlbumMode = c.albumMode;
        Rules().wFlags = c.flags;
        std::vector<Picture> pictures;
        for (int n = 1; n <= c.pictures; ++n)
            pictures.push_back({QStringLiteral("http://img.example/%1.jpg").arg(n), {}});
        // Called even when the row has no pictures, because Read also sets the task's nItem.
        Read(0, pictures);
        // Read's stop and run end with that call, so the videos get their own, built on the same
        // m_state and m_inputs.
        CDownStop stop(m_state);
        const CDownRun run(m_inputs, m_port, {}, stop);
        // The same address is added each time, so the row with two videos also shows that a
        // repeated address is not dropped. The loop ends once a done record closes the item.
        for (int n = 0; n < c.videos && !IsItemClosed(run, m_task); ++n)
            AddVideoInfo(run, m_task, video);
        EXPECT_EQ(Show(m_task.arrNames), Show(c.expected));
        // The positions are indexes into the task's lists: after two pictures the video is at 2.
        EXPECT_EQ(m_task.arrVideos, c.positions);
        EXPECT_EQ(m_task.arrUrls.size(), m_task.arrNames.size());
        // Only one row sets the flag, and its record names the video's address, so the flag alone
        // tells whether the item closes. The row with the record but no flag stays open.
        EXPECT_EQ(m_task.bClosed, (c.flags & SAVE_SKIPDONE) != 0);
        if (c.albumMode == 0)
            EXPECT_TRUE(QDir(SaveFolder() + QStringLiteral("abc")).exists());
    }
    // The taken name differs only in the letter case of its extension, yet it forces a mark on
    // video 1. Video 2 is free and gets none.
    CTakenNames taken(QStringList{QStringLiteral("视频_1.MP4")});
    EXPECT_EQ(BuildVideoName(1, 10, taken), QStringLiteral("视频_1(1).mp4"));
    EXPECT_EQ(BuildVideoName(2, 10, taken), QStringLiteral("视频_2.mp4"));
}

TEST_F(NamingTest, AddPictureInfo_SkipDoneWithoutRecordSkipsNothing)
{
    Rules().wFlags = SAVE_SKIPDONE;
    // No done record exists in the folder, so nothing may match, not even a picture whose address
    // is empty; both are added and the item stays open.
    Read(0, {{QString(), {}}, {QStringLiteral("http://img.example/2.jpg"), {}}});
    EXPECT_EQ(m_task.arrUrls.size(), 2);
    EXPECT_EQ(ReaderState(), JOB_RUNNING);
}

TEST_F(NamingTest, AddPictureInfo_WritesTheNameTextFile)
{
    Rules().nAlbumMode = 0;
    Rules().wFlags = SAVE_ORIGNAMEFILE;
    const QString fileName = SaveFolder() + QStringLiteral("abc/abc.txt");
    QDir().mkdir(SaveFolder() + QStringLiteral("abc"));
    {
        // The old content of 100 bytes is longer than the 34 bytes written later, so a file that
        // was not truncated would show leftover bytes at its end. The inner block closes the file
        // before the reading starts.
        QFile old(fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100, 'x'));
    }
    Read(0, {{QStringLiteral("http://img.example/1.jpg"), QStringLiteral("主图_1")},
             {QStringLiteral("http://img.example/2.jpg"), QStringLiteral("a/b 主图_2")}});

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark stands once at the start, not once per picture. Each line holds the name
    // text as the reader gave it: "a/b" keeps the slash that cleaning takes out of file names.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xFF\xFE", 2) + Utf16Le(QStringLiteral("主图_1\r\na/b 主图_2\r\n")));
}

TEST(PictureNames, IsPictureExt_KnowsTheListedExtensions)
{
    // Only the ending counts, in any letter case: ".jpg" alone passes, while "jpg" without its dot
    // and "a.jpg.txt" do not.
    struct Case
    {
        QString name;
        bool expected;
    } cases[] = {
        {QStringLiteral("a.jpg"), true},      {QStringLiteral("a.JPEG"), true},
        {QStringLiteral("a.Png"), true},      {QStringLiteral("a.gif"), true},
        {QStringLiteral("a.bmp"), true},      {QStringLiteral("a.tif"), true},
        {QStringLiteral(".jpg"), true},       {QStringLiteral("a.tiff"), false},
        {QStringLiteral("a.jpg.txt"), false}, {QStringLiteral("a.jp"), false},
        {QStringLiteral("jpg"), false},       {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPictureExt(c.name), c.expected) << c.name.toStdString();
}

TEST(PictureNames, FindPictureName_IgnoresLetterCase)
{
    // The first and last names are equal but for letter case, so the lookup of "A.jpg" has to
    // return the first match, 0, and not 2, although neither is spelled exactly like it.
    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("Ä.PNG"),
                               QStringLiteral("A.JPG")};
    EXPECT_EQ(FindPictureName(names, QStringLiteral("A.jpg")), 0);
    EXPECT_EQ(FindPictureName(names, QStringLiteral("ä.png")), 1);
    // A trailing blank is part of the name and is not trimmed before comparing.
    EXPECT_EQ(FindPictureName(names, QStringLiteral("a.jpg ")), -1);
    EXPECT_EQ(FindPictureName(names, QStringLiteral("b.jpg")), -1);
    EXPECT_EQ(FindPictureName({}, QStringLiteral("a.jpg")), -1);
}

} // namespace
