#pragma once
// "alarms target" and "alarms test": the notification targets of alarm events, kept in the program
// settings (an e-mail target's password in the credential store), and a test message to one.

#include <QStringList>

namespace kvcli {

int AlarmZiele(const QStringList& args);   // args after "alarms target": list|add|remove ...
int AlarmTest(const QStringList& args);    // args after "alarms test": TARGET
extern const char* const kAlarmZieleHilfe; // help lines for "target" and "test"

} // namespace kvcli
