// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downrun.h"

#include "core/windowport.h"
#include "download/itemtask.h"
#include "list/pagereading.h"
#include "net/dataverdict.h"
#include "text/pagegate.h"

CDownRun::CDownRun(ST_DOWNINPUTS inputs, IWindowPort& port, ST_DOWNGATE gate, CDownStop& stop)
    : m_inputs(std::move(inputs)), m_forms(m_inputs.bTodayPages), m_port(port),
      m_gate(std::move(gate)), m_stop(stop)
{
}

const ST_PERLISTRECORD& CDownRun::Record(const ST_ITEMTASK& task) const
{
    return m_inputs.records.at(task.nItem);
}

void CDownRun::ShowStatus(int control, const QString& text) const
{
    m_port.SetControlText(control, text);
}

void CDownRun::TellUser(const QString& message) const
{
    m_port.MessageBox(message);
}

std::function<void(int)> CDownRun::CoolDownTeller() const
{
    return ::CoolDownTeller(m_port);
}

DownStop GateStop(const ST_DATAVERDICT& verdict)
{
    switch (verdict.eVerdict)
    {
    case DataVerdict::Login:
        return DownStop::Login;
    case DataVerdict::Check:
        return DownStop::Check;
    case DataVerdict::Throttled:
        return DownStop::Throttled;
    default:
        return DownStop::None;
    }
}

DownStop PageGateStop(const QString& finalAddress, const QString& page)
{
    switch (DetectPageGate(finalAddress, page))
    {
    case PageGate::Login:
        return DownStop::Login;
    case PageGate::Verification:
        return DownStop::Check;
    default:
        return DownStop::None;
    }
}
