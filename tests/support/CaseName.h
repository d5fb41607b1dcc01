// Names of the cases of a parameterised test, for the test's full name:
// stable from build to build and telling which case failed. gtest takes
// only letters, digits and '_'; the case's place in its table comes first,
// so that two cases whose texts fold alike ("sao", "são") stay apart.
#ifndef PARVOLIN_CASENAME_H
#define PARVOLIN_CASENAME_H

#include <QString>

#include <gtest/gtest.h>

#include <string>

// "03_sao_pe_from_row_1" for index 3 and "são pe from row 1": accents
// dropped, a minus sign "minus", every other run of signs one '_'.
inline std::string CaseName(size_t index, const QString& description)
{
    std::string name = index < 10 ? "0" + std::to_string(index) : std::to_string(index);
    bool gap = true;
    for (const QChar c : description.normalized(QString::NormalizationForm_KD)) {
        const char a = c.toLatin1();
        if (c.unicode() < 128 && ((a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9'))) {
            if (gap)
                name += '_';
            name += a;
            gap = false;
        } else if (c == QLatin1Char('-')) {
            name += "_minus";
            gap = true;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            gap = true;
        }
    }
    return name;
}

// For tables of one text each, the locale names ("pt_BR") among them.
struct TextCaseName {
    std::string operator()(const ::testing::TestParamInfo<const char*>& info) const
    {
        return CaseName(info.index, QString::fromUtf8(info.param));
    }
};

#endif
