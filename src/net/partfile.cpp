#include "net/partfile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

namespace
{

std::atomic<unsigned> g_nPartSerial{0};

} // namespace

CPartFile::CPartFile(const QString& strTargetPath) : m_target(QFile::encodeName(strTargetPath))
{
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt)
    {
        m_part = m_target + ".part-" + QByteArray::number(getpid()) + '-' +
                 QByteArray::number(g_nPartSerial.fetch_add(1));
        m_fd = ::open(m_part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        m_part.clear();
}

CPartFile::~CPartFile()
{
    Discard();
}

bool CPartFile::Write(const char* data, qsizetype count)
{
    while (count > 0 && m_fd >= 0)
    {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= n;
    }
    return m_fd >= 0;
}

bool CPartFile::Commit()
{
    if (m_fd < 0)
        return false;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed || ::rename(m_part.constData(), m_target.constData()) != 0)
    {
        ::unlink(m_part.constData());
        return false;
    }
    m_part.clear();
    return true;
}

void CPartFile::Discard()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.isEmpty())
    {
        ::unlink(m_part.constData());
        m_part.clear();
    }
}
