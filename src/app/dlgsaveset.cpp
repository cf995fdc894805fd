// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgsaveset.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/linklabel.h"
#include "app/messagebox.h"
#include "app/pushbutton.h"
#include "text/filename.h"

namespace
{

struct TextField
{
    int id;
    char16_t (ST_SAVESET::*text)[kNamingChars];
};

const TextField kTextFields[] = {
    {CDlgSaveSet::IDC_PREFIX, &ST_SAVESET::szPrefix},
    {CDlgSaveSet::IDC_SUFFIX, &ST_SAVESET::szSuffix},
    {CDlgSaveSet::IDC_REPLACEFROM, &ST_SAVESET::szReplaceFrom},
    {CDlgSaveSet::IDC_REPLACETO, &ST_SAVESET::szReplaceTo},
    {CDlgSaveSet::IDC_ALBUMPREFIX, &ST_SAVESET::szAlbumPrefix},
    {CDlgSaveSet::IDC_ALBUMSUFFIX, &ST_SAVESET::szAlbumSuffix},
};

// A stored text keeps at most this many UTF-16 units.
constexpr qsizetype kMaxTextUnits = 38;
constexpr int kMaxAlbumMode = 1;
constexpr int kModeX = 118;

// The help text of link 1010: what prefixes and suffixes do, and the escape
// codes they may hold.
QString HelpText()
{
    return CDlgSaveSet::tr("设置前后缀，可以在图片本来的文件名前后加上指定的字符\n"
                           "如：图片本来的文件名为：zarfo.jpg，如果前缀为空，后缀为_com\n"
                           "则最后图片名将变为zarfo_com.jpg\n"
                           "如果前缀为www_，后缀为_com\n"
                           "则最后图片名将变为www_zarfo_com.jpg\n"
                           "相册名那里前后缀一样\n"
                           "同时，支持转义字符，当前后缀中含有转义字符时，"
                           "程序会将转义字符转换为转义字符所表示的字符串\n"
                           "转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：\n"
                           "?1:相册名称\n"
                           "?2:图片在相册中的序号\n"
                           "?3:相册在列表中的序号(格式为：1,2,3...)\n"
                           "?4:未定义\n"
                           "?5:未定义\n"
                           "?6:选中的相册数\n"
                           "?7:总共的相册数(选中的+未选中的)\n"
                           "?9:相册在列表中的序号(格式为：0001,0002,0003...)");
}

// The mode of the checked button of a group; with none checked (a stored
// mode that no button stands for), the stored mode stays.
int CheckedMode(const QButtonGroup& group, int storedMode)
{
    const int checked = group.checkedId();
    return checked == -1 ? storedMode : checked;
}

} // namespace

CDlgSaveSet::CDlgSaveSet(const ST_SAVESET& values, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setWindowTitle(tr("设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    CreateControls();
}

void CDlgSaveSet::CreateControls()
{
    // Group boxes first, so that the controls inside them lie above them;
    // then the fields row by row, which is the order of the Tab key.
    m_controls.Place(-1, new QGroupBox(tr("文件名"), this), 7, 7, 251, 77);
    m_controls.Place(-1, new QGroupBox(tr("相册路径(相册名)"), this), 7, 89, 251, 39);
    const auto label = [this](const QString& caption, int x, int y, int width, int height)
    { m_controls.Place(-1, new QLabel(caption, this), x, y, width, height); };
    m_pNameModes = new QButtonGroup(this);
    m_pAlbumModes = new QButtonGroup(this);

    label(tr("前缀"), 11, 33, 20, 9);
    AddText(IDC_PREFIX, 31, 31, 67);
    AddMode(m_pNameModes, 0, IDC_NAMEDESC, tr("描述"), 15);
    AddMode(m_pNameModes, 1, IDC_NAMESEQ, tr("序号"), 31);
    AddMode(m_pNameModes, 2, IDC_NAMEURL, tr("网址"), 47);
    label(tr("后缀"), 167, 33, 20, 9);
    AddText(IDC_SUFFIX, 187, 31, 67);
    AddText(IDC_REPLACEFROM, 11, 65, 87);
    label(tr("替换为"), 120, 67, 31, 10);
    AddText(IDC_REPLACETO, 167, 65, 87);

    label(tr("前缀"), 11, 106, 20, 9);
    AddText(IDC_ALBUMPREFIX, 31, 103, 67);
    AddMode(m_pAlbumModes, 0, IDC_ALBUMNAME, tr("相册名"), 97);
    AddMode(m_pAlbumModes, 1, IDC_ALBUMNONE, tr("无"), 112);
    label(tr("后缀"), 167, 106, 20, 9);
    AddText(IDC_ALBUMSUFFIX, 187, 103, 67);

    auto* help =
        m_controls.Place(IDC_NAMINGHELP, new CLinkLabel(tr("前后缀说明"), this), 12, 134, 49, 9);
    auto* confirm =
        m_controls.Place(IDC_CONFIRM, new CPushButton(tr("确 定"), this), 206, 131, 49, 16);
    confirm->setDefault(true);
    m_controls.Arrange(265, 154);

    if (QAbstractButton* mode = m_pNameModes->button(m_values.nNameMode))
        mode->setChecked(true);
    if (QAbstractButton* mode = m_pAlbumModes->button(m_values.nAlbumMode))
        mode->setChecked(true);
    connect(help, &QLabel::linkActivated, this, [this] { m_showMessage(HelpText()); });
    connect(confirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
}

void CDlgSaveSet::AddText(int id, int x, int y, int width)
{
    auto* edit = m_controls.Place(id, new QLineEdit(this), x, y, width, 12);
    for (const TextField& field : kTextFields)
    {
        if (field.id == id)
            edit->setText(FieldText(m_values.*field.text));
    }
}

void CDlgSaveSet::AddMode(QButtonGroup* group, int mode, int id, const QString& caption, int y)
{
    auto* button = m_controls.Place(id, new QRadioButton(caption, this), kModeX, y, 35, 12);
    group->addButton(button, mode);
}

void CDlgSaveSet::OnConfirm()
{
    const int nameMode = CheckedMode(*m_pNameModes, m_values.nNameMode);
    const int albumMode = CheckedMode(*m_pAlbumModes, m_values.nAlbumMode);
    // A folder mode out of range is reported, and stored all the same.
    if (albumMode < 0 || albumMode > kMaxAlbumMode)
        m_showMessage(tr("请输入一个介于 0 和 %1 之间的整数。").arg(kMaxAlbumMode));

    ST_SAVESET values = m_values;
    for (const TextField& field : kTextFields)
    {
        QString text = static_cast<QLineEdit*>(m_controls.Control(field.id))->text();
        CutWholeChars(text, kMaxTextUnits);
        SetFieldText(values.*field.text, text);
    }
    values.nNameMode = static_cast<std::uint8_t>(nameMode);
    values.nAlbumMode = static_cast<std::uint8_t>(albumMode);
    m_values = values;
    accept();
}
