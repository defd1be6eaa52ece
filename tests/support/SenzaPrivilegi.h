#pragma once
// Tests run as root on the build machines, and root writes where permissions say no. While one of
// these lives, the calling thread has the file permissions checked as for anyone else.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport
{

class SenzaPrivilegi
{
  public:
    SenzaPrivilegi()
    {
        m_ok = syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_ok) return;
        __user_cap_data_struct ridotti[2] = {m_saved[0], m_saved[1]};
        ridotti[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_ok = syscall(SYS_capset, &m_header, ridotti) == 0;
    }
    ~SenzaPrivilegi()
    {
        if (m_ok) syscall(SYS_capset, &m_header, m_saved);
    }
    SenzaPrivilegi(const SenzaPrivilegi &) = delete;
    SenzaPrivilegi &operator=(const SenzaPrivilegi &) = delete;

  private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

} // namespace testsupport
