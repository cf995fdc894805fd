// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QTranslator>

// Installs Qt's own Chinese texts (standard buttons, file and message
// dialogs), so that they read like the rest of the window. The translation
// stays installed while the returned object lives; null when the system has
// no such translation, and Qt's texts stay English.
std::unique_ptr<QTranslator> InstallQtTranslations();
