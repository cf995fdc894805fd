# SPDX-License-Identifier: GPL-3.0-or-later
# The library headers that most sources include, compiled once per target
# instead of once per source. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them; the fuzz build does, so that a source that forgets one of its
# own includes still fails to compile somewhere.
set(KESTROW_CORE_PCH
    <algorithm> <atomic> <chrono> <cstdint> <functional> <memory> <mutex> <optional> <thread>
    <vector>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QString> <QStringList> <QUrl>)
set(KESTROW_WINDOW_PCH ${KESTROW_CORE_PCH}
    <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
# The test suites add GoogleTest and the test server, whose HTTP library is
# the largest header any source reads.
set(KESTROW_TEST_PCH ${KESTROW_CORE_PCH}
    <gtest/gtest.h> "${PROJECT_SOURCE_DIR}/tests/support/testserver.h")
set(KESTROW_WINDOW_TEST_PCH ${KESTROW_TEST_PCH}
    <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
