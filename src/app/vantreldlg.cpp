// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/vantreldlg.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include "app/appicon.h"
#include "app/clipboardtext.h"
#include "app/combobox2.h"
#include "app/dialogunits.h"
#include "app/jobbutton.h"
#include "app/linklabel.h"
#include "app/messagebox.h"
#include "app/mygridctrl.h"
#include "app/portablefolder.h"
#include "app/pushbutton.h"
#include "core/shownstoredtext.h"
#include "app/vantrelmenu.h"
#include "core/controlids.h"
#include "core/storedtexts.h"
#include "settings/linkaddresses.h"
#include "settings/softdata.h"
#include "text/pagegate.h"
#include "text/pageforms.h"

namespace
{

constexpr int kDialogWidthDlu = 471;
constexpr int kDialogHeightDlu = 323;
constexpr int kComboHeightDlu = 12;
constexpr int kMaxClipboardAddress = 200;
// Rows that jobs add are shown together at most this often: each showing
// repaints the grid, and a fast listing adds rows far more often than the
// eye can follow.
constexpr int kRowFlushIntervalMs = 40;

// Sites of the site box, in the order of the detection table, when the
// information service gives none; shown in the window's language.
const char* const kSiteNames[] = {
    QT_TRANSLATE_NOOP("CVantrelDlg", "QQ空间"),   QT_TRANSLATE_NOOP("CVantrelDlg", "百度相册"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "网易相册"), QT_TRANSLATE_NOOP("CVantrelDlg", "人人网"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "新浪微博"), QT_TRANSLATE_NOOP("CVantrelDlg", "56网"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "POCO"),     QT_TRANSLATE_NOOP("CVantrelDlg", "又拍"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "51相册"),   QT_TRANSLATE_NOOP("CVantrelDlg", "ZOL"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "PCHome"),   QT_TRANSLATE_NOOP("CVantrelDlg", "淘宝天猫1688"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "摩卡"),     QT_TRANSLATE_NOOP("CVantrelDlg", "宝宝树"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "太平洋"),   QT_TRANSLATE_NOOP("CVantrelDlg", "虎扑"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "京东"),     QT_TRANSLATE_NOOP("CVantrelDlg", "Instagram"),
    QT_TRANSLATE_NOOP("CVantrelDlg", "花瓣"),
};

struct SiteMarker
{
    const char16_t* marker;
    int site;
};

const SiteMarker kSiteMarkers[] = {
    {u"qq.com", 0},         {u"baidu.com", 1},     {u"163.com", 2},   {u"renren.com", 3},
    {u"sina.com", 4},       {u"weibo.com", 4},     {u"56.com", 5},    {u"poco.cn", 6},
    {u"yupoo.com", 7},      {u"51.com", 8},        {u"zol.com", 9},   {u"pchome.net", 10},
    {u"taobao.com", 11},    {u"tmall.com", 11},    {u"1688.com", 11}, {u"moko.cc", 12},
    {u"babytree.com", 13},  {u"pconline.com", 14}, {u"hupu.com", 15}, {u"jd.com", 16},
    {u"instagram.com", 17}, {u"huaban.com", 18},
};

// The headers show in the window's language; the export writes the item rows
// only, never the header.
struct GridColumn
{
    const char* header;
    int width;
};

const GridColumn kListColumns[] = {
    {QT_TRANSLATE_NOOP("CVantrelDlg", "序号"), 50},
    {QT_TRANSLATE_NOOP("CVantrelDlg", "名称"), 575},
    {QT_TRANSLATE_NOOP("CVantrelDlg", "数量"), 50},
    {QT_TRANSLATE_NOOP("CVantrelDlg", "备注"), 100},
    {"", 0},
    {"", 0},
};

} // namespace

CVantrelDlg::CVantrelDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kestrow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    setWindowIcon(ApplicationIcon());
    m_rowFlushTimer.setSingleShot(true);
    m_rowFlushTimer.setInterval(kRowFlushIntervalMs);
    connect(&m_rowFlushTimer, &QTimer::timeout, this, [this] { FlushPendingRows(); });
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    m_askQuestion = [this](const QString& text) { return AskQuestionBox(*this, text); };
    m_showPage = [this](const QString& text, const QString& address, bool bOffer)
    { return ShowPageBox(*this, text, address, bOffer ? tr("在登录窗口中打开") : QString()); };
    m_chooseFolder = [this]
    {
        return QFileDialog::getExistingDirectory(this, tr("请选择文件保存目录："),
                                                 m_pPath->currentText());
    };
    m_openUrl = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    m_runDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_endProgram = [](int code) { QCoreApplication::exit(code); };
    m_startupLimit.setSingleShot(true);
    m_startupLimit.setInterval(static_cast<int>(kStartupLimitMs));
    connect(&m_startupLimit, &QTimer::timeout, this, [this] { m_startupCancel.Raise(); });
    m_pMenu = new CVantrelMenu(this);
    m_nMenuHeight = m_pMenu->sizeHint().height();
    CreateControls();
    ConnectCommands();
    ConnectFindCommands();
}

CVantrelDlg::~CVantrelDlg()
{
    EndStartup();
    StopJobsAndWait();
}

template <typename Widget>
Widget* CVantrelDlg::Place(int id, Widget* widget, int x, int y, int width, int height)
{
    return m_layout.Place(id, widget, x, y, width, height);
}

void CVantrelDlg::CreateControls()
{
    // Every control is a child of the dialog, which deletes it.
    Place(IDC_STATE1, new QLabel(m_strPhase, this), 12, 1, 99, 11);
    Place(IDC_STATE2, new QLabel(QStringLiteral("state2"), this), 119, 1, 269, 11);
    Place(IDC_NOTICE, new QLabel(this), 7, 1, 381, 16)->setAutoFillBackground(true);
    m_pSite = Place(IDC_SITE, new QComboBox(this), 7, 20, 70, kComboHeightDlu);
    m_pListType = Place(IDC_LISTTYPE, new QComboBox(this), 79, 20, 53, kComboHeightDlu);
    m_pUrl = Place(IDC_URL, new CComboBox2(this), 134, 20, 252, kComboHeightDlu);
    auto* getList = Place(IDC_GETLIST, new CJobButton(tr("获取相册"), this), 389, 19, 36, 13);
    getList->setDefault(true);
    auto* download = Place(IDC_DOWNLOAD, new CJobButton(tr("下载"), this), 430, 19, 36, 13);
    download->setEnabled(false);
    Place(-1, new QLabel(tr("保存路径:"), this), 7, 40, 31, 10);
    m_pPath = Place(IDC_SAVEPATH, new CComboBox2(this), 40, 38, 346, kComboHeightDlu);
    Place(IDC_SETPATH, new CPushButton(tr("设置"), this), 389, 38, 36, 13);
    Place(IDC_OPENPATH, new CPushButton(tr("打开"), this), 430, 38, 36, 13);
    Place(IDC_ALBUMBOX, new QGroupBox(tr("相册列表"), this), 3, 52, 465, 246);
    Place(IDC_EXPORT, new CLinkLabel(tr("导出"), this), 316, 53, 21, 8);
    Place(IDC_FILTER, new CLinkLabel(tr("筛选"), this), 346, 53, 21, 8);
    Place(IDC_FIND, new CLinkLabel(tr("查找"), this), 376, 53, 21, 8);
    Place(IDC_PREVIEW, new QCheckBox(tr("预览图"), this), 402, 53, 32, 10);
    auto* selectAll = Place(IDC_SELECTALL, new QCheckBox(tr("全选"), this), 441, 53, 23, 10);
    int ratingX = 223;
    for (int id : {IDC_RATING1, IDC_RATING2, IDC_RATING3})
    {
        Place(id, new CLinkLabel(tr("好评"), this), ratingX, 53, 21, 8)->hide();
        ratingX += 23;
    }
    m_pGrid = Place(IDC_GRID, new CMyGridCtrl(this), 6, 64, 459, 231);
    Place(IDC_SERVICE, new QLabel(this), 4, 301, 265, 8);
    Place(IDC_UPDATELINK, new CLinkLabel(tr("程序有更新"), this), 273, 300, 35, 9)->hide();
    Place(IDC_MAKERLINK, new CLinkLabel(tr("Kestrow 网站与联系方式"), this), 315, 300, 152, 9);
    AddBuiltInSiteNames();

    // The links and check boxes on the frame of the album list make room for
    // their captions leftwards, within the frame.
    m_layout.KeepRowRight({Control(IDC_RATING1), Control(IDC_RATING2), Control(IDC_RATING3),
                           Control(IDC_EXPORT), Control(IDC_FILTER), Control(IDC_FIND),
                           Control(IDC_PREVIEW), Control(IDC_SELECTALL)});
    // The grid shows all its columns beside its vertical scroll bar, so that
    // no horizontal one hides "备注".
    int columns = 0;
    for (const GridColumn& column : kListColumns)
        columns += column.width;
    m_layout.NeedWidth(m_pGrid, columns + m_pGrid->verticalScrollBar()->sizeHint().width() +
                                    2 * m_pGrid->frameWidth());
    const QSize client = m_layout.Arrange(kDialogWidthDlu, kDialogHeightDlu, m_nMenuHeight);
    m_pMenu->setGeometry(0, 0, client.width(), m_nMenuHeight);
    m_phaseLine = Control(IDC_STATE1)->geometry();
    m_detailLine = Control(IDC_STATE2)->geometry();

    // While a batch runs, either job button stops it.
    connect(getList, &CJobButton::Pressed, this,
            [this]
            {
                if (!StopBatch())
                    m_jobs.OnGetList();
            });
    connect(download, &CJobButton::Pressed, this,
            [this]
            {
                if (!StopBatch())
                    m_jobs.OnDownload();
            });
    connect(m_pSite, &QComboBox::currentIndexChanged, this, [this] { ApplySite(); });
    connect(m_pUrl, &QComboBox::editTextChanged, this, [this] { DetectSite(); });
    connect(static_cast<QCheckBox*>(Control(IDC_PREVIEW)), &QCheckBox::clicked, this,
            &CVantrelDlg::OnPreviewClicked);
    m_pGrid->SetImageList(&m_imgThumbs);
    connect(selectAll, &QCheckBox::toggled, this,
            [this](bool checked)
            {
                if (checked)
                    m_pGrid->selectAll();
                else
                {
                    m_pGrid->clearSelection();
                    m_pGrid->setCurrentIndex({});
                }
            });
    // A row taken out of the selection unticks "全选", which leaves the
    // other rows selected.
    connect(m_pGrid->selectionModel(), &QItemSelectionModel::selectionChanged, selectAll,
            [selectAll](const QItemSelection&, const QItemSelection& deselected)
            {
                if (!selectAll->isChecked() || deselected.isEmpty())
                    return;
                const QSignalBlocker keepSelection(selectAll);
                selectAll->setChecked(false);
            });
    // The list type box and the address box follow the site box from the
    // start, before any site is chosen.
    ApplySite();
}

void CVantrelDlg::FitStatusLines()
{
    QWidget* phase = Control(IDC_STATE1);
    QWidget* detail = Control(IDC_STATE2);
    const int gap = m_detailLine.left() - m_phaseLine.right() - 1;
    const int lineEnd = m_detailLine.right() + 1;
    const int width = std::min(std::max(m_phaseLine.width(), phase->sizeHint().width()),
                               lineEnd - m_phaseLine.left());
    phase->setGeometry(m_phaseLine.left(), m_phaseLine.top(), width, m_phaseLine.height());
    const int detailLeft = m_phaseLine.left() + width + gap;
    detail->setGeometry(detailLeft, m_detailLine.top(), std::max(0, lineEnd - detailLeft),
                        m_detailLine.height());
}

void CVantrelDlg::AddBuiltInSiteNames()
{
    for (const char* name : kSiteNames)
        m_pSite->addItem(QCoreApplication::translate("CVantrelDlg", name));
}

QWidget* CVantrelDlg::Control(int id) const
{
    return m_layout.Control(id);
}

void CVantrelDlg::OnInitDialog(const QString& appDir)
{
    Control(IDC_NOTICE)->setProperty("text", ShownStoredText(kStoredStartupNotice));
    SetupGrid();

    const QString clipboard = GetClipboardText().trimmed();
    if (!clipboard.isEmpty() && clipboard.size() < kMaxClipboardAddress)
        m_pUrl->setEditText(clipboard);

    m_core.m_strAppDir = appDir.endsWith(u'/') ? appDir : appDir + u'/';
    const QString documents =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Mirrabel")) +
        QLatin1Char('/');
    // Only a portable folder keeps the pictures beside the program's own
    // files, as it always did. A folder named by --home or KESTROW_HOME, or
    // the per-user data folder, holds soft.dat and cookies.txt and is no place
    // for pictures: those start at the documents folder, which the first
    // download makes, so that a start writes nothing among the user's files.
    if (!IsPortableFolder(m_core.m_strAppDir))
        m_pPath->setEditText(documents);
    else if (const QString lowered = m_core.m_strAppDir.toLower();
             lowered.contains(u"/temp/") || lowered.contains(u"/locals"))
    {
        // Started from a temporary or unpacked-to-local folder: save into
        // the documents.
        QDir().mkpath(documents);
        m_pPath->setEditText(documents);
    }
    else
        m_pPath->setEditText(m_core.m_strAppDir);

    m_core.LoadSettings();
    QString rememberedPath;
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        rememberedPath = FieldText(m_core.m_settings.szPathHistory[0]);
    }
    if (!rememberedPath.isEmpty())
        m_pPath->setEditText(rememberedPath);

    BeginStartup();
}

void CVantrelDlg::DetectSite()
{
    const QString address = m_pUrl->currentText();
    if (!CPageForms(m_core.m_bTodayPages).IsReadable(address))
        return;
    int site = m_pSite->currentIndex();
    for (const SiteMarker& entry : kSiteMarkers)
    {
        if (address.indexOf(QStringView(entry.marker)) > 0)
        {
            site = entry.site;
            break;
        }
    }
    m_pSite->setCurrentIndex(site);
    ApplySite();
    if (site == 0)
    {
        if (address.indexOf(u"t.qq.com") > 0)
            m_pListType->setCurrentIndex(2);
        else if (address.indexOf(u"qun.qq.com") > 0)
            m_pListType->setCurrentIndex(1);
    }
}

void CVantrelDlg::ApplySite()
{
    m_core.m_nSite = kSiteTaobao;
    QRect url = m_pUrl->geometry();
    if (m_pSite->currentIndex() != 0)
    {
        m_pListType->hide();
        url.setLeft(m_pListType->geometry().left());
        m_pUrl->setGeometry(url);
        return;
    }
    m_pListType->clear();
    m_pListType->addItems({tr("QQ空间相册"), tr("QQ群相册"), tr("腾讯微博相册")});
    m_pListType->show();
    url.setLeft(m_pListType->geometry().right() + 1 + 3);
    m_pUrl->setGeometry(url);
    m_pListType->setCurrentIndex(0);
}

void CVantrelDlg::SetupGrid()
{
    static_cast<QCheckBox*>(Control(IDC_SELECTALL))->setChecked(false);
    if (m_core.m_bPreview)
    {
        SetupThumbnailGrid();
        return;
    }
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->ConfigureGrid(1, 1, static_cast<int>(std::size(kListColumns)), true);
    for (int column = 0; column < static_cast<int>(std::size(kListColumns)); ++column)
    {
        m_pGrid->SetHeaderText(
            column, QCoreApplication::translate("CVantrelDlg", kListColumns[column].header));
        m_pGrid->setColumnWidth(column, kListColumns[column].width);
    }
    m_pGrid->AutoSizeRows();
    m_pGrid->setUpdatesEnabled(true);
}

void CVantrelDlg::OnWindowThread(std::function<void()> call, bool bWait)
{
    if (QThread::currentThread() == thread())
    {
        call();
        return;
    }
    if (!bWait)
    {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        return;
    }
    // The caller waits on a standard promise, so that the hand-over of the
    // result is visible to the thread checker as well.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    QMetaObject::invokeMethod(
        this,
        [&call, &done]
        {
            call();
            done.set_value();
        },
        Qt::QueuedConnection);
    finished.wait();
}

void CVantrelDlg::SetControlText(int id, const QString& text)
{
    OnWindowThread(
        [this, id, text]
        {
            QWidget* control = Control(id);
            if (auto* combo = qobject_cast<QComboBox*>(control))
                combo->setEditText(text);
            else if (auto* box = qobject_cast<QGroupBox*>(control))
                box->setTitle(text);
            else if (auto* job = qobject_cast<CJobButton*>(control))
                job->SetCaption(text);
            else if (id == IDC_STATE1)
                ShowPhaseLine(text);
            else if (control != nullptr)
                control->setProperty("text", text);
        });
}

QString CVantrelDlg::ControlText(int id)
{
    QString text;
    OnWindowThread(
        [this, id, &text]
        {
            QWidget* control = Control(id);
            if (auto* combo = qobject_cast<QComboBox*>(control))
                text = combo->currentText();
            else if (auto* box = qobject_cast<QGroupBox*>(control))
                text = box->title();
            else if (id == IDC_STATE1)
                text = m_strPhase;
            else if (control != nullptr)
                text = control->property("text").toString();
        },
        true);
    return text;
}

void CVantrelDlg::EnableControl(int id, bool bEnable)
{
    OnWindowThread(
        [this, id, bEnable]
        {
            if (QWidget* control = Control(id))
                control->setEnabled(bEnable);
        });
}

void CVantrelDlg::ShowControl(int id, bool bShow)
{
    OnWindowThread(
        [this, id, bShow]
        {
            if (QWidget* control = Control(id))
                control->setVisible(bShow);
        });
}

void CVantrelDlg::SetCheck(int id, bool bChecked)
{
    OnWindowThread(
        [this, id, bChecked]
        {
            if (auto* check = qobject_cast<QCheckBox*>(Control(id)))
                check->setChecked(bChecked);
        });
}

bool CVantrelDlg::IsControlVisible(int id)
{
    bool visible = false;
    OnWindowThread(
        [this, id, &visible]
        {
            if (QWidget* control = Control(id))
                visible = control->isVisibleTo(this);
        },
        true);
    return visible;
}

int CVantrelDlg::CurrentSelection(int id)
{
    int selection = -1;
    OnWindowThread(
        [this, id, &selection]
        {
            if (auto* combo = qobject_cast<QComboBox*>(Control(id)))
                selection = combo->currentIndex();
        },
        true);
    return selection;
}

void CVantrelDlg::MessageBox(const QString& text)
{
    CountMessage(text);
    OnWindowThread([this, text] { ShowJobMessage(text); }, true);
}

void CVantrelDlg::ShowJobMessage(const QString& text)
{
    // The job keeps the check's page in the core before it tells the user.
    const QString check = m_core.m_strCheckAddress.Get();
    if (text != PageGateMessage(PageGate::Verification) || !IsWebAddress(check))
    {
        m_showMessage(text);
        return;
    }
    const bool bOffer = static_cast<bool>(m_openLoginWindow);
    if (m_showPage(text, check, bOffer) && bOffer)
        m_openLoginWindow(check,
                          QCoreApplication::translate("PageReading", "请完成验证后关闭此窗口"));
}

bool CVantrelDlg::AskInLoginWindow(const QString& address, const QString& title)
{
    bool bShown = false;
    OnWindowThread(
        [this, &address, &title, &bShown]
        {
            if (!m_openLoginWindow)
                return;
            m_openLoginWindow(address, title);
            bShown = true;
        },
        true);
    return bShown;
}

void CVantrelDlg::ResetGrid()
{
    OnWindowThread(
        [this]
        {
            {
                std::lock_guard lock(m_pendingMutex);
                m_pendingRows.clear();
                m_pendingCells.clear();
            }
            SetupGrid();
        });
}

void CVantrelDlg::AppendGridRow(int position, const QStringList& columns)
{
    // Rows are gathered and shown in batches, so a fast listing neither
    // floods the window thread with one call per row nor repaints the grid
    // for each of them.
    bool firstPending = false;
    {
        std::lock_guard lock(m_pendingMutex);
        firstPending = m_pendingRows.empty() && m_pendingCells.empty();
        m_pendingRows.emplace_back(position, columns);
    }
    if (firstPending)
        StartFlushTimer();
}

void CVantrelDlg::StartFlushTimer()
{
    QMetaObject::invokeMethod(
        this,
        [this]
        {
            if (!m_rowFlushTimer.isActive())
                m_rowFlushTimer.start();
        },
        Qt::QueuedConnection);
}

void CVantrelDlg::FlushPendingRows()
{
    std::vector<std::pair<int, QStringList>> rows;
    std::vector<ST_GRIDCELL> cells;
    {
        std::lock_guard lock(m_pendingMutex);
        rows.swap(m_pendingRows);
        cells.swap(m_pendingCells);
    }
    m_pGrid->AppendItemRows(std::move(rows));
    m_pGrid->SetCells(cells);
}

void CVantrelDlg::AutoSizeGridRows()
{
    OnWindowThread(
        [this]
        {
            FlushPendingRows();
            // Thumbnail rows keep the height their pictures need.
            if (!m_core.m_bPreview)
                m_pGrid->AutoSizeRows();
        });
}

void CVantrelDlg::SelectAllGridCells()
{
    OnWindowThread(
        [this]
        {
            FlushPendingRows();
            m_pGrid->selectAll();
        });
}

QList<int> CVantrelDlg::SelectedGridItems()
{
    QList<int> items;
    OnWindowThread(
        [this, &items]
        {
            if (m_core.m_bPreview)
            {
                items = SelectedThumbnailItems();
                return;
            }
            for (const int row : m_pGrid->SelectedRows())
                items.append(m_pGrid->RowPosition(row));
        },
        true);
    return items;
}

void CVantrelDlg::OpenFolder(const QString& path)
{
    OnWindowThread([this, path] { ShowFolder(path); });
}

void CVantrelDlg::DownloadDone(int, int)
{
    // The window has nothing to do when the pool ends; the message only
    // tells it so.
}

void CVantrelDlg::AddHistory(int which, const QString& text)
{
    OnWindowThread(
        [this, which, text]
        {
            CComboBox2* box = which == HISTORY_URL ? m_pUrl : m_pPath;
            // The stored history ignores letter case; an entry that outlived
            // the stored five and comes back is shown once.
            for (const QString& entry : box->History())
            {
                if (entry.compare(text, Qt::CaseInsensitive) == 0)
                    return;
            }
            box->AddHistory(text);
        });
}

void CVantrelDlg::StopJobsAndWait()
{
    m_batchJob.Stop();
    m_jobs.BeginClosing();
    // A job may be waiting for the window (a message box, a control text):
    // keep serving it until the jobs have ended.
    while (m_jobs.JobsRunning() || m_batchJob.IsRunning())
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_batchJob.Wait();
    m_jobs.WaitForJobs();
}

QString CVantrelDlg::CloseQuestion() const
{
    if (m_batchJob.IsRunning())
        return tr("正在批量下载，确定要停止并退出吗？");
    if (m_core.m_nDownState != JOB_IDLE)
        return tr("正在下载，确定要停止并退出吗？");
    if (m_core.m_nListState != JOB_IDLE)
        return tr("正在获取相册，确定要停止并退出吗？");
    return {};
}

void CVantrelDlg::reject()
{
    // Escape and the caption's close button both end here. A running job is
    // abandoned only when the user says so; a close request while the jobs
    // are being stopped changes nothing.
    if (m_bStopping)
        return;
    const QString question = CloseQuestion();
    if (!question.isEmpty() && !m_askQuestion(question))
        return;
    m_bStopping = true;
    StopJobsAndWait();
    m_bStopping = false;
    QDialog::reject();
}
