#pragma once

#include <QString>
#include <QStringList>

#include <QtGlobal>
#include <QList>

namespace vardolin {

// The identity of this workstation. Its id keys the workstation's own rows in
// the shared database (work lines, window state, orders it made, the log), so
// it must stay the same from one start to the next.

// The files that hold the machine's stable id, in the order they are tried.
QStringList machineIdFiles();

// Eight upper-case hexadecimal digits taken from the first of `files` that
// starts with eight hexadecimal digits; "00000000" when none can be read.
QString volumeSerialText(const QStringList& files = machineIdFiles());

// The first eight hexadecimal digits of a machine-id text, upper-cased;
// empty when the text does not start with eight of them (after blanks).
QString serialFromMachineIdText(const QString& text);

// The address that names this workstation: the last IPv4 address of the host
// name that is not a loopback address (Debian maps the host name to
// 127.0.1.1), else the first non-loopback IPv4 address of the machine's
// interfaces; empty when there is none.
QString chooseLocalIPAddress(const QStringList& hostNameAddresses, const QStringList& interfaceAddresses);

// chooseLocalIPAddress over the resolved host name and the interfaces of
// this machine. Resolving the name may block for a moment.
QString localIPAddress();

// The machine's host name; empty when it has none.
QString computerName();

// The serial text followed directly by the address: "1A2B3C4D192.168.1.20",
// or the eight digits alone when there is no address.
QString workstationId(const QString& serialText, const QString& address);

// Whether the process `pid` of this computer still runs this same program
// (the name it was started under): false when there is no such process, when
// it has ended and waits only to be collected, or when its number has gone to
// another program since.
bool processRunsThisProgram(qint64 pid);

} // namespace vardolin
