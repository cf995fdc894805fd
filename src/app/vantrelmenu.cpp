// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/vantrelmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/menucommands.h"

namespace
{

// The site slot of Yupoo albums, the only one the big-picture switch applies
// to (the two picture choices apply to the Taobao slot only).
constexpr int kSiteYupoo = 7;

// The spacer between the tools and the help pop-up.
const QString kSpacer = QString(13, u' ');

} // namespace

// Builds the menu bar once and keeps each command's action in a map under its number. A click
// travels from the action to the Command signal, which carries just that number; acting on it is
// left to the receiver. In the other direction, PopupOpening asks the receiver to refresh marks
// and greying through the Prepare methods before a pop-up shows. Those methods look actions up
// with at(), so a number must have been added here before anything marks it.
CVantrelMenu::CVantrelMenu(QWidget* parent) : QMenuBar(parent)
{
    // The menu stays inside the window, where its layout was drawn, also on
    // desktops that would move it to a global menu bar.
    setNativeMenuBar(false);

    // The letter after & is the Alt accelerator, here Alt+L. The five pop-ups use L, S, I, T and
    // H; a repeated letter would make the key ambiguous.
    QMenu* login = AddPopup(tr("<登录>(&L)"));
    AddCommand(login, ID_LOGINQZONE, tr("QQ空间/QQ群"));
    AddCommand(login, ID_LOGINTWEIBO, tr("腾讯微博（登录时勾上下次自动登录）"));
    AddCommand(login, ID_LOGINBAIDU, tr("百度"));
    AddCommand(login, ID_LOGINNETEASE, tr("网易"));
    AddCommand(login, ID_LOGINRENREN, tr("人人"));
    AddCommand(login, ID_LOGINYUPOO, tr("又拍（下载器没弹窗提示你登录，就不要在这里登录）"));
    AddCommand(login, ID_LOGINMOKO, tr("美空"));
    AddCommand(login, ID_LOGINWEIBO, tr("新浪微博（登录时勾上下次自动登录）"));
    AddCommand(login, ID_LOGINTAOBAO, tr("淘宝（强烈建议用小号登录）"));
    AddCommand(login, ID_LOGIN56, tr("56"));
    AddCommand(login, ID_LOGINHUPU, tr("虎扑"));
    AddCommand(login, ID_LOGINCUSTOM, tr("自定义登录"));

    QMenu* settings = AddPopup(tr("<设置>(&S)"));
    AddCommand(settings, ID_DOWNSET, tr("下载参数设置"));
    AddCommand(settings, ID_SAVESET, tr("文件名设置"));
    settings->addSeparator();
    AddCommand(settings, ID_THUNDERONLY, tr("只生成迅雷下载列表"));
    AddCommand(settings, ID_ORIGNAMEFILE, tr("生成图片原始名文件"));
    settings->addSeparator();
    AddCommand(settings, ID_FIXORDER, tr("修正图片顺序"));
    AddCommand(settings, ID_FIXFORMAT, tr("修正图片格式"));
    AddCommand(settings, ID_SKIPDONE, tr("不下载以前下载过的图片"));
    AddCommand(settings, ID_OPENFOLDER, tr("下载完成后打开保存路径"));
    settings->addSeparator();
    AddCommand(settings, ID_MAINONLY, tr("只下载淘宝宝贝主图"));
    AddCommand(settings, ID_DESCONLY, tr("只下载宝贝描述里的图片"));
    AddCommand(settings, ID_YUPOOBIG, tr("又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）"));
    settings->addSeparator();
    AddCommand(settings, ID_TODAYPAGES, tr("读取新版页面"));
    AddCommand(settings, ID_CHOICEPICTURES, tr("下载颜色分类图片"));
    AddCommand(settings, ID_MAINVIDEOS, tr("下载主图视频"));
    AddCommand(settings, ID_ARIA2, tr("下载到aria2"));
    AddCommand(settings, ID_BATCH, tr("批量下载…"));
    // This submenu does not go through AddPopup, so opening it emits no PopupOpening. Its marks
    // must be right by the time the settings pop-up opens.
    QMenu* pace = settings->addMenu(tr("访问速度"));
    AddCommand(pace, ID_PACESLOW, tr("慢"));
    AddCommand(pace, ID_PACENORMAL, tr("中"));
    AddCommand(pace, ID_PACEFAST, tr("快"));
    // A gap set by hand in kestrow.ini is none of the three: none is marked.
    auto* paces = new QActionGroup(pace);
    // The default policy, Exclusive, would not let the user clear the last mark. This one permits
    // an empty group, at the price that clicking the marked pace clears its mark while still
    // reporting the command.
    paces->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const int command : {ID_PACESLOW, ID_PACENORMAL, ID_PACEFAST})
    {
        m_actions.at(command)->setCheckable(true);
        paces->addAction(m_actions.at(command));
    }
    // Runs after the entries above are added: at() throws std::out_of_range for a table command
    // that has no action yet.
    for (const ST_SWITCHCOMMAND& entry : kSwitchCommands)
        m_actions.at(entry.command)->setCheckable(true);
    m_actions.at(ID_TODAYPAGES)->setCheckable(true);
    m_actions.at(ID_CHOICEPICTURES)->setCheckable(true);
    m_actions.at(ID_MAINVIDEOS)->setCheckable(true);
    // Each language is named in its own words, so that the entry is found
    // whatever language the window speaks.
    settings->addSeparator();
    QMenu* language = settings->addMenu(tr("界面语言 / Language"));
    AddCommand(language, ID_LANGCHINESE, tr("中文"));
    AddCommand(language, ID_LANGENGLISH, tr("English"));
    // Keeps the default Exclusive policy, so clicking the marked language leaves it marked.
    auto* languages = new QActionGroup(language);
    for (const int command : {ID_LANGCHINESE, ID_LANGENGLISH})
    {
        m_actions.at(command)->setCheckable(true);
        languages->addAction(m_actions.at(command));
    }

    // Import and export are not offered: the pop-up is greyed and its
    // commands have no action.
    QMenu* transfer = AddPopup(tr("<导入/导出>(&I)"));
    AddCommand(transfer, ID_IMPORTLIST, tr("导入下载文件并开始下载"));
    transfer->addSeparator();
    AddCommand(transfer, ID_EXPORTLIST, tr("导出下载文件"));
    AddCommand(transfer, ID_EXPORTTHUNDER, tr("导出迅雷下载列表"));
    transfer->setEnabled(false);

    QMenu* tools = AddPopup(tr("<辅助功能>(&T)"));
    AddCommand(tools, ID_FILETOOLS, tr("文件处理"));

    // Added directly to the bar, so it has no command number and Action cannot find it. Disabled,
    // it cannot be chosen.
    addAction(kSpacer)->setEnabled(false);

    QMenu* help = AddPopup(tr("<帮助>(&H)"));
    AddCommand(help, ID_INSTRUCTIONS, tr("使用说明"));
    AddCommand(help, ID_ENQUIRIES, tr("软件咨询"));
    AddCommand(help, ID_FEEDBACK, tr("问题反馈"));
    help->addSeparator();
    AddCommand(help, ID_ABOUT, tr("版本信息"));
}

QMenu* CVantrelMenu::AddPopup(const QString& title)
{
    QMenu* popup = addMenu(title);
    // A greyed entry says why in its tooltip.
    popup->setToolTipsVisible(true);
    connect(popup, &QMenu::aboutToShow, this, &CVantrelMenu::PopupOpening);
    return popup;
}

void CVantrelMenu::AddCommand(QMenu* popup, int command, const QString& text)
{
    QAction* action = popup->addAction(text);
    // The checked state that triggered passes is dropped. Qt has already flipped a checkable
    // action by then, so its mark can differ from the stored setting until the next Prepare call.
    connect(action, &QAction::triggered, this, [this, command] { emit Command(command); });
    // A number added twice would leave both entries clickable, but only the later one could be
    // marked or greyed.
    m_actions[command] = action;
}

QAction* CVantrelMenu::Action(int command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

// Sets marks and greying separately: a switch greyed for this site still shows its stored value.
// setChecked emits toggled, not triggered, so refreshing sends no Command.
void CVantrelMenu::PrepareSwitches(std::uint16_t wFlags, int site, bool bTodayPages,
                                   bool bChoicePictures, bool bMainVideos)
{
    // For example, an entry with bit 0x0004 is marked when wFlags is 0x0006 and cleared when it is
    // 0x0003.
    for (const ST_SWITCHCOMMAND& entry : kSwitchCommands)
        m_actions.at(entry.command)->setChecked((wFlags & entry.bit) != 0);
    m_actions.at(ID_TODAYPAGES)->setChecked(bTodayPages);
    m_actions.at(ID_CHOICEPICTURES)->setChecked(bChoicePictures);
    m_actions.at(ID_MAINVIDEOS)->setChecked(bMainVideos);
    m_actions.at(ID_YUPOOBIG)->setEnabled(site == kSiteYupoo);
    m_actions.at(ID_MAINONLY)->setEnabled(site == kSiteTaobao);
    m_actions.at(ID_DESCONLY)->setEnabled(site == kSiteTaobao);
}

void CVantrelMenu::PrepareLanguage(UiLanguage chosen)
{
    m_actions.at(ID_LANGCHINESE)->setChecked(chosen == UiLanguage::Chinese);
    m_actions.at(ID_LANGENGLISH)->setChecked(chosen == UiLanguage::English);
}

// An empty optional equals no DataPace value, so all three comparisons are false and every mark is
// cleared.
void CVantrelMenu::PreparePace(std::optional<DataPace> pace)
{
    m_actions.at(ID_PACESLOW)->setChecked(pace == DataPace::Slow);
    m_actions.at(ID_PACENORMAL)->setChecked(pace == DataPace::Normal);
    m_actions.at(ID_PACEFAST)->setChecked(pace == DataPace::Fast);
}

// The number must be one in the menu: at() throws for others, where Action returns nullptr.
void CVantrelMenu::OfferPage(int command, bool bOffered, const QString& whyNot)
{
    QAction* action = m_actions.at(command);
    action->setEnabled(bOffered);
    // Clearing the tooltip removes an earlier reason once the entry is offered again; Qt then
    // falls back to the entry's own text.
    action->setToolTip(bOffered ? QString() : whyNot);
}
