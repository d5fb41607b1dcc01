// What an edit or a cell gave the program once it was read at the edge: a
// value, or, when the text was no usable value, why not, in a sentence
// ready to be shown. Below the edges values travel like this, never as the
// texts they were typed as.
#ifndef PARVOLIN_SHEET_ENTRY_H
#define PARVOLIN_SHEET_ENTRY_H

#include "sheet/NumberText.h"

#include <QString>

#include <optional>

template <class T>
struct Entry {
    std::optional<T> value;
    QString problem;  // empty when there is a value

    static Entry of(T v) { return Entry{std::move(v), QString()}; }
    static Entry refused(QString why) { return Entry{std::nullopt, std::move(why)}; }
    bool operator==(const Entry& o) const { return value == o.value && problem == o.problem; }
    bool operator!=(const Entry& o) const { return !(*this == o); }
};

// Reads a positive number typed in the locale's notation (a dish's
// diameter, a frequency), or says why not: "O diâmetro da antena “x” não é
// um número.", "... deve ser maior que zero."; what names the value.
Entry<double> PositiveEntry(const QString& text, const QString& what,
                            const NumberLocale& locale = CurrentNumberLocale());

#endif
