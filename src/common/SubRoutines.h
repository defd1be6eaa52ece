#pragma once
// Small shared procedures that turn field values, INI values and box texts into numbers and
// texts. No state of their own.
#include "common/Date.h"
#include "common/Formati.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <optional>

namespace nivaro
{

// 0 for Null or a blank text; the date serial (a Double) of a text holding two "/" (raising
// vb::RuntimeError 13 when it is no date); a number or numeric text unchanged (a numeric text stays
// a text); 0 for anything else.
vb::Variant ValoreNumerico(const vb::Variant &v);

// v as text, not trimmed; the default for Null, a blank text or a text starting with NUL. A
// missing or blank default is one blank.
QString ValoreTesto(const vb::Variant &v, const vb::Variant &predefinito = vb::Variant());

// 0 for Null or blank; otherwise v as a number (vb::RuntimeError 13 when it is none).
double ValoreDouble(const vb::Variant &v);

// v as a number by the locale's rules; 0 when it does not convert (blank included); Null raises
// vb::RuntimeError 94.
double TestoInDouble(const vb::Variant &v);

// The trimmed text with blanks in front up to the width; the value's own text when it is blank
// or already that wide.
QString AllineaDestra(const vb::Variant &valore, int larghezza);

// The trimmed text with zeros in front up to the width when it is numeric; the trimmed text
// otherwise.
QString ZeriSinistra(const vb::Variant &valore, int larghezza);

// The largest (smallest) of two to four values by the runtime's comparison: numbers by value,
// texts as texts, a number below any text, Null never greater or smaller. Ties keep the earlier
// winner; of a and b, b wins a tie.
vb::Variant Massimo(const vb::Variant &a, const vb::Variant &b, const std::optional<vb::Variant> &c = {},
                    const std::optional<vb::Variant> &d = {});
vb::Variant Minimo(const vb::Variant &a, const vb::Variant &b, const std::optional<vb::Variant> &c = {},
                   const std::optional<vb::Variant> &d = {});

} // namespace nivaro
