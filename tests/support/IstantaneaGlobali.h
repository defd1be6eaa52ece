#pragma once
// Takes a copy of every process-wide value of the program (common/Globali.h and
// ParametriProgramma.h, data/GlobaliDati.h,
// ui/GlobaliSchermo.h) when built and puts each back when destroyed, so a test that changes them
// leaves the next one as it found it. The list of values is read from those headers at configure
// time: a new process-wide value is covered without an edit here.
#include <functional>
#include <type_traits>
#include <vector>

namespace testsupport
{

class IstantaneaGlobali
{
  public:
    IstantaneaGlobali();
    ~IstantaneaGlobali();
    IstantaneaGlobali(const IstantaneaGlobali &) = delete;
    IstantaneaGlobali &operator=(const IstantaneaGlobali &) = delete;

    // How many values it will put back.
    std::size_t valori() const { return m_ripristina.size(); }

  private:
    template <class T> void salva(T &valore)
    {
        // Handles of open recordsets and the like cannot be copied; they are left alone.
        if constexpr (std::is_copy_assignable_v<T> && std::is_copy_constructible_v<T>)
            m_ripristina.push_back([&valore, copia = valore] { valore = copia; });
    }

    std::vector<std::function<void()>> m_ripristina;
};

} // namespace testsupport
