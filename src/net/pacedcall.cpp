// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/pacedcall.h"

#include <optional>

#include "net/hostpacing.h"

PacedEnd CallAtPace(CHostPacing& pacing, const QString& host, const CStopSignal* pCancel,
                    const CStopSignal* pStop, const std::function<void(int)>& onWaiting,
                    const std::function<ST_PACEDANSWER()>& attempt)
{
    for (;;)
    {
        ST_PACEDANSWER answer;
        {
            const std::optional<CHostPacing::CTurn> turn =
                pacing.WaitForTurn(host, pCancel, pStop, onWaiting);
            if (!turn)
                return PacedEnd::Stopped;
            answer = attempt();
        }
        if (answer.throttling.bTooMany)
        {
            if (!pacing.CoolDown(host, answer.throttling.retryAfter))
                return PacedEnd::GivenUp;
            continue;
        }
        if (answer.bWentThrough)
            pacing.Calm(host);
        return PacedEnd::Answered;
    }
}
