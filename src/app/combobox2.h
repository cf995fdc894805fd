// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>
#include <QStringList>

class QCompleter;

// A history box (the address box 1001 and the save path box 1000): an
// editable combo box that remembers texts and offers them in two ways. Its
// drop-down shows the whole history, unchanged and sorted; typing shows the
// entries that contain the typed text, ignoring letter case, as a list of
// lower-cased suggestions under the edit field. The box never adds typed
// text to its history by itself: the window decides what is remembered.
class CComboBox2 : public QComboBox
{
    Q_OBJECT

public:
    explicit CComboBox2(QWidget* parent = nullptr);

    // Appends a text to the history; the caller has already checked that the
    // history lacks it. The edit text stays as it is.
    void AddHistory(const QString& text);
    // The history in the order the texts were added.
    const QStringList& History() const { return m_history; }

private:
    // Shows the suggestions for the text the user has typed so far.
    void Suggest(const QString& typed);

    QStringList m_history;
    QCompleter* m_pSuggestions = nullptr;
};
