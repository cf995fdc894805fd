// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/combobox2.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace
{

// The drop-down order: character by character, letter case aside. Addresses
// and paths read best in this plain order: a host comes right before its
// pages and a folder before its subfolders, whatever case they were typed in.
bool ComesBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The box's own items as the suggestions show them: lower-cased.
class CLowerCaseItems : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant value = QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return value.toString().toLower();
        return value;
    }
};

} // namespace

CComboBox2::CComboBox2(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The edit field's own completer goes (the field deletes it): it would
    // complete the typed text in place, and while it is set the box matches
    // the edit text against its items ignoring case when editing ends, which
    // would turn a picked lower-cased suggestion back into the remembered text.
    lineEdit()->setCompleter(nullptr);

    // The suggestions are a completer's pop-up over the box's items, not the
    // box's drop-down. The drop-down keeps the whole history and opens only
    // when the user asks for it; typing never opens it, so it can never
    // replace the suggestions by the full list. The pop-up passes keys on to
    // the edit field, so typing goes on while it shows.
    auto* lowerCase = new CLowerCaseItems(this);
    lowerCase->setSourceModel(model());
    m_pSuggestions = new QCompleter(lowerCase, this);
    m_pSuggestions->setWidget(lineEdit());
    m_pSuggestions->setCompletionMode(QCompleter::PopupCompletion);
    m_pSuggestions->setFilterMode(Qt::MatchContains);
    m_pSuggestions->setCaseSensitivity(Qt::CaseInsensitive);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CComboBox2::Suggest);
    connect(m_pSuggestions, qOverload<const QString&>(&QCompleter::activated), this,
            &QComboBox::setEditText);
}

void CComboBox2::AddHistory(const QString& text)
{
    m_history.append(text);
    int row = 0;
    while (row < count() && !ComesBefore(text, itemText(row)))
        ++row;
    // The first item becomes the current one and replaces the edit text; the
    // text is put back unseen, since the window did not change it.
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    insertItem(row, text);
    if (currentText() != shown)
        setEditText(shown);
}

void CComboBox2::Suggest(const QString& typed)
{
    if (typed.isEmpty())
    {
        m_pSuggestions->popup()->hide();
        return;
    }
    m_pSuggestions->setCompletionPrefix(typed);
    // Shows the entries that contain the text, or closes the pop-up when
    // none does.
    m_pSuggestions->complete();
}
