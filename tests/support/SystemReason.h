// The system's reason for an error, as a message may word it: tests
// compare what it means, not the words of one language, so that they pass
// whatever the machine's locale.
#ifndef PARVOLIN_TESTS_SYSTEMREASON_H
#define PARVOLIN_TESTS_SYSTEMREASON_H

#include "formats/SaveFile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstring>

// Every wording of errorNumber's reason: Qt's (its own, translatable
// English for a few numbers, the C library's for the rest), the C
// library's in the current locale, and the program's Portuguese.
inline QStringList SystemReasonTexts(int errorNumber)
{
    QStringList texts{qt_error_string(errorNumber), QString::fromLocal8Bit(std::strerror(errorNumber)),
                      SystemErrorReason(errorNumber)};
    texts.removeDuplicates();
    return texts;
}

// Whether message gives errorNumber's reason, in any of its wordings.
inline ::testing::AssertionResult GivesSystemReason(const QString& message, int errorNumber)
{
    const QStringList texts = SystemReasonTexts(errorNumber);
    for (const QString& text : texts) {
        if (message.contains(text))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << message.toStdString() << "\ngives none of: "
                                         << texts.join(QStringLiteral(" | ")).toStdString();
}

#endif
