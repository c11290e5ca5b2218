#pragma once
// The bus driver library: every operation the program uses to reach converters and loggers.
// One connection at a time; callers never see the transport behind it.
//
// A port is a text: "3" is COM port 3 (a device node on Linux, see PortGeraet), "/dev/ttyUSB0" a
// device node used as is, "DEMO" the built-in demo bus, "SIM:<scenario.json>" the simulator on a
// scenario file (these two once the simulator is registered, see TransportRegister.h). Texts come
// in four languages chosen by adding the language offset (0 German, 4096 English, 8192 Czech,
// 16384 French) to the code, as the callers already do.

#include <QString>
#include <span>

namespace sentrax {

// ---- connection ----
int SXOpenCom(const QString& port, int baud, int umsetzer);
// Sends the init string (puffer); puffer returns the modem's answer. -51: refused.
int SXModemInitString(const QString& port, QString& puffer);
// Dials with puffer = "ATDT" + number; puffer returns the modem's answer. >= 0 connected,
// -57 the far end wants a password (the line stays up), other negative: failed.
int SXModemOpenCom(const QString& port, int umsetzer, QString& puffer);
int SXModemEnterPassword(const QString& passwort);
int SXModemCheckLine();
void SXCloseCom();

// ---- bus ----
int SXSearchAddresses(int schnell);
int SXSysinit(int wert);
qint32 SXReadID(int index);
int SXReadAddress(int index);
int SXTransmit(int adresse, int befehl, qint16& kennung, double& wert, qint32& zahl);
// Commands that fill a value buffer (224 block read, 239 recording description): werte[0] carries
// the start index in; zahl the number of values wanted in and delivered out.
int SXTransmit(int adresse, int befehl, qint16& kennung, std::span<double> werte, qint32& zahl);
// Mode 2 sends puffer, mode 1 reads the text into puffer (single-byte characters, at most 255).
int SXTransmitString(int adresse, int modus, qint16& kennung, QString& puffer, qint16& zusatz);

// ---- texts ----
QString GetErrorMessageRet(int codeMitSprache);
QString GetErrorMessageFL(double wertMitSprache);
QString GetStatusMessage(int bitMitSprache);
QString GetUnit(int codeMitSprache);
QString GetMeasurement(int codeMitSprache);
QString GetType(quint32 id);   // in the language of the last text asked for (English at first)

int GetVersionNumber();        // high byte major, low byte minor
void SetAdditionalDelay(qint32 ms);

// ---- ports ----
bool PortGueltig(const QString& port);
QString PortBeschreibung(const QString& port, int sprachOffset);
// The device node or name a COM port number stands for: "COMn" on Windows; on other systems the
// pattern of KORVEDAT_COM_PATTERN or SetzeComMuster with %1 = n - 1 (default /dev/ttyS%1).
QString PortGeraet(int comNummer);
void SetzeComMuster(const QString& muster);

} // namespace sentrax
