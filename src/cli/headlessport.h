#pragma once

#include <map>
#include <mutex>
#include <vector>

#include <QString>
#include <QTextStream>

#include "core/windowport.h"

// The window of the headless front end: status texts and message-box texts
// go to the error stream as they change; the grid is a list of rows kept for
// printing and selection.
class CHeadlessPort : public IWindowPort
{
public:
    struct Row
    {
        int number;   // as column 0 shows it
        int position; // in the item list
    };

    explicit CHeadlessPort(QTextStream& err) : m_err(err) {}

    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int, bool) override {}
    void ShowControl(int, bool) override {}
    void SetCheck(int, bool) override {}
    bool IsControlVisible(int) override { return false; }
    int CurrentSelection(int) override { return 0; }
    void MessageBox(const QString& text) override;
    void ResetGrid() override;
    void AppendGridRow(int position, const QStringList& columns) override;
    void AutoSizeGridRows() override {}
    void SelectAllGridCells() override {}
    void AddHistory(int, const QString&) override {}

    std::vector<Row> Rows() const;
    int MessageCount() const;

private:
    mutable std::mutex m_mutex;
    QTextStream& m_err;
    std::map<int, QString> m_texts;
    std::vector<Row> m_rows;
    int m_nMessages = 0;
};
