// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's start-up: the splash picture while the information
// service is asked for the site names and the newest version, then the
// window, the site box and the update check.
#include "app/vantreldlg.h"

#include <QComboBox>
#include <QTimer>

#include "app/splashscreenex.h"
#include "core/shownstoredtext.h"
#include "app/updatecheck.h"
#include "core/controlids.h"
#include "core/storedtexts.h"
#include "core/versiontext.h"
#include "remote/remoteinfo.h"
#include "remote/serviceaddresses.h"
#include "text/ciphertext.h"

namespace
{

// The pause between opening the newest version's address and the end.
constexpr int kUpdateExitDelayMs = 1000;

} // namespace

void CVantrelDlg::BeginStartup()
{
    m_pSplash = new CSplashScreenEx(ShownStoredText(kStoredSplashText), this);
    m_pSplash->m_endProgram = [this] { m_endProgram(0); };
    m_pSplash->m_bFade = m_bSplashFades;
    connect(m_pSplash, &CSplashScreenEx::Shown, this,
            [this]
            {
                m_bSplashShown = true;
                EndStartupWhenDone();
            });
    // The window stays hidden until the start-up picture has come and gone.
    hide();
    m_pSplash->ShowSplash();
    OfferOwnPages();
    // A service that never answers must not hide the window for long: at the
    // limit the start-up fetches give up and the built-in site names serve.
    m_startupLimit.start();
    m_remoteInfo = CRemoteInfo(ReadServiceAddresses(m_core.m_strAppDir));
    m_startupThread = std::thread([this] { StartupFunc(); });
}

void CVantrelDlg::StartupFunc()
{
    const QString productCode = QStringLiteral("%1_%2")
                                    .arg(CipherText(kStoredProductName, CIPHER_DECIPHER))
                                    .arg(kSiteTaobao);
    QStringList siteNames;
    m_remoteInfo.RequestInfo(productCode, siteNames, &m_startupCancel, kStartupLimitMs);
    QMetaObject::invokeMethod(
        this,
        [this, siteNames]
        {
            m_startupSites = siteNames;
            m_bStartupAnswered = true;
            EndStartupWhenDone();
        },
        Qt::QueuedConnection);
}

void CVantrelDlg::EndStartupWhenDone()
{
    // The picture has shown whole and the service has answered (or given
    // up): the picture fades out, and the window shows once it has gone.
    if (!m_bStartupAnswered || (!m_bSplashShown && m_pSplash != nullptr))
        return;
    m_startupLimit.stop();
    if (m_pSplash == nullptr)
    {
        OnStartupDone(m_startupSites);
        return;
    }
    connect(m_pSplash, &CSplashScreenEx::Hidden, this, [this] { OnStartupDone(m_startupSites); });
    m_pSplash->HideSplash();
}

void CVantrelDlg::OnStartupDone(const QStringList& siteNames)
{
    show();
    m_core.m_bReady = 1;

    m_pSite->clear();
    if (siteNames.isEmpty())
        AddBuiltInSiteNames();
    else
        m_pSite->addItems(siteNames);
    m_pSite->setCurrentIndex(kSiteTaobao);
    DetectSite();
    m_core.m_bReady = 1;
    ApplySite();
    CheckForUpdate();
    emit StartupDone();
}

void CVantrelDlg::CheckForUpdate()
{
    // Without the version and its address there is nothing to compare.
    if (m_remoteInfo.InfoCount() < 2)
        return;
    const QString announced = AnnouncedVersionText(m_remoteInfo.GetInfoItem(0));
    if (!IsNewerVersion(announced, kVersionText.toString()))
    {
        SetControlText(IDC_SERVICE,
                       ShownStoredText(kStoredServiceLine) + m_remoteInfo.FormatServiceNumbers());
        return;
    }
    ShowControl(IDC_UPDATELINK, true);
    m_showMessage(ShownStoredText(kStoredUpdateNotice));
    OpenWebAddress(m_remoteInfo.GetInfoItem(1));
    QTimer::singleShot(kUpdateExitDelayMs, this, [this] { m_endProgram(0); });
}

void CVantrelDlg::OpenUpdateAddress()
{
    if (m_remoteInfo.InfoCount() >= 2)
        OpenWebAddress(m_remoteInfo.GetInfoItem(1));
}

void CVantrelDlg::EndStartup()
{
    m_startupLimit.stop();
    m_startupCancel.Raise();
    if (m_startupThread.joinable())
        m_startupThread.join();
}
