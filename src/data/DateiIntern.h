#pragma once
// Helpers shared by the data file readers and the writer; not part of the library's interface.

#include "data/Binaer.h"

#include <QFileDevice>
#include <QString>

namespace kv::intern {

// The run-time error number of a failed file operation.
int Fehlernummer(const QFileDevice& f);
int Fehlernummer(QFileDevice::FileError art, const QString& pfad);
// Shows "Error n: description" titled with text titelText; returns n.
int LaufzeitfehlerMelden(const QFileDevice& f, int titelText, int icon);
// Text 791 "File contains invalid data" / 724 "Unknown data format", titled text 5; return 791 / 724.
int UngueltigMelden();
int UnbekanntMelden();
// A fixed-length text field without its padding.
QString FeldText(const char* p, qsizetype n, int codepage);

} // namespace kv::intern
