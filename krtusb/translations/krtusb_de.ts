<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>krtusb</name>
    <message>
        <source>the devices and their state</source>
        <translation>die Geräte und ihr Zustand</translation>
    </message>
    <message>
        <source>outputs and inputs of a device</source>
        <translation>Aus- und Eingänge eines Geräts</translation>
    </message>
    <message>
        <source>Output bit 1 = de-energized/off, 0 = energized/on; input bit 1 = high, 0 = low.</source>
        <translation>Ausgangsbit 1 = stromlos/aus, 0 = erregt/ein; Eingangsbit 1 = high, 0 = low.</translation>
    </message>
    <message>
        <source>print one output or input bit, 0 or 1</source>
        <translation>ein Aus- oder Eingangsbit ausgeben, 0 oder 1</translation>
    </message>
    <message>
        <source>Prints the bit as &apos;read&apos; shows it and nothing else: for an output
0 = energized/on, 1 = de-energized/off, so that
&apos;krtusb write DEVICE N $(krtusb get DEVICE out N)&apos; puts it back; for an
input 1 = high, 0 = low. CHANNEL is 0 to 15 or its channel name.</source>
        <translation>Gibt das Bit so aus, wie &apos;read&apos; es zeigt, und sonst nichts: für einen Ausgang
0 = erregt/ein, 1 = stromlos/aus, sodass
&apos;krtusb write DEVICE N $(krtusb get DEVICE out N)&apos; es wiederherstellt; für einen
Eingang 1 = high, 0 = low. CHANNEL ist 0 bis 15 oder sein Kanalname.</translation>
    </message>
    <message>
        <source>switch output 0..15</source>
        <translation>Ausgang 0..15 schalten</translation>
    </message>
    <message>
        <source>on or 0 energizes the output, off or 1 de-energizes it (0 and 1 are the
bit &apos;read&apos; shows), toggle switches it over. OUTPUT is 0 to 15 or its
channel name.</source>
        <translation>on oder 0 erregt den Ausgang, off oder 1 macht ihn stromlos (0 und 1 sind das
Bit, das &apos;read&apos; zeigt), toggle schaltet ihn um. OUTPUT ist 0 bis 15 oder sein
Kanalname.</translation>
    </message>
    <message>
        <source>set all 16 outputs from a mask such as 0xFF00</source>
        <translation>alle 16 Ausgänge nach einer Maske wie 0xFF00 setzen</translation>
    </message>
    <message>
        <source>Bit n of the 16-bit MASK is output n, as &apos;read&apos; shows it:
0 = energized/on, 1 = de-energized/off. The outputs whose bit differs
are switched one after another.</source>
        <translation>Bit n der 16-Bit-MASK ist Ausgang n, wie &apos;read&apos; es zeigt:
0 = erregt/ein, 1 = stromlos/aus. Die Ausgänge, deren Bit abweicht,
werden nacheinander geschaltet.</translation>
    </message>
    <message>
        <source>set the level applied to input 0..15</source>
        <translation>den Pegel an Eingang 0..15 setzen</translation>
    </message>
    <message>
        <source>0 = low, 1 = high. INPUT is 0 to 15 or its channel name.</source>
        <translation>0 = low, 1 = high. INPUT ist 0 bis 15 oder sein Kanalname.</translation>
    </message>
    <message>
        <source>the channel names, a line each: out or in, number, name</source>
        <translation>die Kanalnamen, je eine Zeile: out oder in, Nummer, Name</translation>
    </message>
    <message>
        <source>The names OUTPUT, INPUT and CHANNEL may be given as, from the names file
the other commands read; the three fields are separated by tabs, and a
channel without a name is left out.</source>
        <translation>Die Namen, als die OUTPUT, INPUT und CHANNEL angegeben werden dürfen, aus der
Namensdatei, die die anderen Befehle lesen; die drei Felder sind durch
Tabulatoren getrennt, ein Kanal ohne Namen fehlt.</translation>
    </message>
    <message>
        <source>attach a device (defines it if new); its outputs power on de-energized</source>
        <translation>ein Gerät anstecken (legt es an, wenn es neu ist); seine Ausgänge starten stromlos</translation>
    </message>
    <message>
        <source>An attached device keeps its product ID and name unless --force is
given; unplug it first to change them.</source>
        <translation>Ein angestecktes Gerät behält Produkt-ID und Namen, außer mit --force;
zum Ändern zuerst abziehen.</translation>
    </message>
    <message>
        <source>detach a device (its calls then fail)</source>
        <translation>ein Gerät abziehen (seine Aufrufe schlagen dann fehl)</translation>
    </message>
    <message>
        <source>make reads and/or writes fail</source>
        <translation>Lesen und/oder Schreiben fehlschlagen lassen</translation>
    </message>
    <message>
        <source>wire inputs to the outputs of the same number (MASK selects them, e.g. 0x00FF)</source>
        <translation>Eingänge mit den gleich nummerierten Ausgängen verbinden (MASK wählt sie, z. B. 0x00FF)</translation>
    </message>
    <message>
        <source>print every change until Ctrl+C</source>
        <translation>jede Änderung ausgeben, bis Strg+C</translation>
    </message>
    <message>
        <source>Every 200 ms by default (10 to 60000). With --json, one object per line
for each device that changed, and one for each device at the start.</source>
        <translation>Standardmäßig alle 200 ms (10 bis 60000). Mit --json ein Objekt je Zeile
für jedes geänderte Gerät und eines für jedes Gerät zu Beginn.</translation>
    </message>
    <message>
        <source>power the board on afresh from the configuration (discards the state)</source>
        <translation>die Platine neu aus der Konfiguration einschalten (verwirft den Zustand)</translation>
    </message>
    <message>
        <source>the configuration and state files used</source>
        <translation>die benutzte Konfigurations- und Zustandsdatei</translation>
    </message>
    <message>
        <source>this text, or the help of one command</source>
        <translation>dieser Text oder die Hilfe zu einem Befehl</translation>
    </message>
    <message>
        <source>the version of the tool</source>
        <translation>die Version des Werkzeugs</translation>
    </message>
    <message>
        <source>See the devices with &apos;krtusb list&apos;; attach one with &apos;krtusb plug INDEX&apos;.</source>
        <translation>Die Geräte zeigt &apos;krtusb list&apos;; &apos;krtusb plug INDEX&apos; steckt eines an.</translation>
    </message>
    <message>
        <source>Give a device index from &apos;krtusb list&apos; instead of -3.</source>
        <translation>Geben Sie statt -3 einen Geräteindex aus &apos;krtusb list&apos; an.</translation>
    </message>
    <message>
        <source>Clear injected faults with &apos;krtusb fault INDEX none&apos;.</source>
        <translation>Eingespeiste Fehler löscht &apos;krtusb fault INDEX none&apos;.</translation>
    </message>
    <message>
        <source>Correct the file, or unset KRTUSB_CONFIG to use the built-in board.</source>
        <translation>Berichtigen Sie die Datei, oder entfernen Sie KRTUSB_CONFIG, um die eingebaute Platine zu nutzen.</translation>
    </message>
    <message>
        <source>Check that folder&apos;s permissions, or set KRTUSB_STATE to a file you can write.</source>
        <translation>Prüfen Sie die Rechte dieses Ordners, oder setzen Sie KRTUSB_STATE auf eine Datei, die Sie schreiben dürfen.</translation>
    </message>
    <message>
        <source>If it is a damaged state file, &apos;krtusb reset&apos; powers the virtual board on afresh; if it is some other file, remove it or set KRTUSB_STATE to another path.</source>
        <translation>Ist es eine beschädigte Zustandsdatei, schaltet &apos;krtusb reset&apos; die virtuelle Platine neu ein; ist es eine andere Datei, entfernen Sie sie oder setzen Sie KRTUSB_STATE auf einen anderen Pfad.</translation>
    </message>
    <message>
        <source>Continue or end that program (see it with &apos;fuser&apos; on the state file), then try again.</source>
        <translation>Setzen Sie das andere Programm fort oder beenden Sie es (&apos;fuser&apos; auf die Zustandsdatei zeigt es), und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Use that configuration (set or unset KRTUSB_CONFIG), let this one take the board over with &apos;krtusb reset&apos; (the outputs and inputs set under the other are then lost), or set KRTUSB_STATE to a file of its own.</source>
        <translation>Nutzen Sie jene Konfiguration (KRTUSB_CONFIG setzen oder entfernen), lassen Sie diese die Platine mit &apos;krtusb reset&apos; übernehmen (die unter der anderen gesetzten Aus- und Eingänge gehen dann verloren), oder setzen Sie KRTUSB_STATE auf eine eigene Datei.</translation>
    </message>
    <message>
        <source>Run &apos;krtusb --help&apos; for the commands.</source>
        <translation>Die Befehle zeigt &apos;krtusb --help&apos;.</translation>
    </message>
    <message>
        <source>What was printed is incomplete; free some space or check where the output goes.</source>
        <translation>Die Ausgabe ist unvollständig; schaffen Sie Platz oder prüfen Sie, wohin die Ausgabe geht.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Environment:
  KRTUSB_CONFIG   board configuration file (unset: one USB-VARN-16 at 0)
  KRTUSB_STATE    state file (default $XDG_RUNTIME_DIR/krtusb/state,
                  or /tmp/krtusb-UID/state)</source>
        <translation>Umgebung:
  KRTUSB_CONFIG   Konfigurationsdatei der Platine (nicht gesetzt: eine
                  USB-VARN-16 an 0)
  KRTUSB_STATE    Zustandsdatei (Standard $XDG_RUNTIME_DIR/krtusb/state
                  oder /tmp/krtusb-UID/state)</translation>
    </message>
    <message>
        <source>Without a command, krtusb lists the boards. on, off and toggle may be
written in any letter case.</source>
        <translation>Ohne Befehl listet krtusb die Platinen auf. on, off und toggle dürfen in
beliebiger Groß- und Kleinschreibung stehen.</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 the device call failed or the board refused it,
2 wrong command line, 3 bad configuration file, 4 state file unusable,
5 output not written.</source>
        <translation>Rückgabewert: 0 erledigt, 1 der Geräteaufruf schlug fehl oder die Platine lehnte
ihn ab, 2 falsche Befehlszeile, 3 fehlerhafte Konfigurationsdatei,
4 Zustandsdatei unbrauchbar, 5 Ausgabe nicht geschrieben.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for &apos;%2&apos;</source>
        <translation>unbekannte Option &apos;%1&apos; für &apos;%2&apos;</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>Option %1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>Option %1 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>any names file (looked for %1)</source>
        <translation>einer Namensdatei (gesucht: %1)</translation>
    </message>
    <message>
        <source>the registry key %1 of %2 (no names file at %3)</source>
        <translation>dem Registry-Schlüssel %1 in %2 (keine Namensdatei unter %3)</translation>
    </message>
    <message>
        <source>the channel names cannot be read: %1</source>
        <translation>die Kanalnamen können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is neither a number from 0 to 15 nor a name in %3</source>
        <translation>%1 &apos;%2&apos; ist weder eine Zahl von 0 bis 15 noch ein Name in %3</translation>
    </message>
    <message>
        <source>output name &apos;%1&apos; is used by outputs %2 in %3; give the number</source>
        <translation>den Ausgangsnamen &apos;%1&apos; tragen die Ausgänge %2 in %3; geben Sie die Nummer an</translation>
    </message>
    <message>
        <source>input name &apos;%1&apos; is used by inputs %2 in %3; give the number</source>
        <translation>den Eingangsnamen &apos;%1&apos; tragen die Eingänge %2 in %3; geben Sie die Nummer an</translation>
    </message>
    <message>
        <source>value &apos;%1&apos; must be 0 or on (energized), 1 or off (de-energized), or toggle</source>
        <translation>Wert &apos;%1&apos; muss 0 oder on (erregt), 1 oder off (stromlos) oder toggle sein</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>device index</source>
        <translation>Geräteindex</translation>
    </message>
    <message>
        <source>query</source>
        <translation>Abfrage</translation>
    </message>
    <message>
        <source>channel kind (out or in)</source>
        <translation>Kanalart (out oder in)</translation>
    </message>
    <message>
        <source>channel kind &apos;%1&apos; must be out or in</source>
        <translation>Kanalart &apos;%1&apos; muss out oder in sein</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>output mask</source>
        <translation>Ausgangsmaske</translation>
    </message>
    <message>
        <source>value &apos;%1&apos; must be 0 (low) or 1 (high)</source>
        <translation>Wert &apos;%1&apos; muss 0 (low) oder 1 (high) sein</translation>
    </message>
    <message>
        <source>note: input %1 follows output %1 while loopback is on; the level set applies once loopback is off</source>
        <translation>Hinweis: Eingang %1 folgt Ausgang %1, solange Loopback an ist; der gesetzte Pegel gilt, sobald Loopback aus ist</translation>
    </message>
    <message>
        <source>product ID</source>
        <translation>Produkt-ID</translation>
    </message>
    <message>
        <source> (use decimal or 0x hex)</source>
        <translation> (dezimal oder hexadezimal mit 0x)</translation>
    </message>
    <message>
        <source>device name &apos;%1&apos; %2</source>
        <translation>Gerätename &apos;%1&apos; %2</translation>
    </message>
    <message>
        <source>device %1 is attached; unplug it first or add --force</source>
        <translation>Gerät %1 ist angesteckt; ziehen Sie es zuerst ab oder geben Sie --force an</translation>
    </message>
    <message>
        <source>fault (none, read, write or both)</source>
        <translation>Fehler (none, read, write oder both)</translation>
    </message>
    <message>
        <source>fault &apos;%1&apos; must be none, read, write or both</source>
        <translation>Fehler &apos;%1&apos; muss none, read, write oder both sein</translation>
    </message>
    <message>
        <source>loopback wiring (on, off or a 16-bit mask)</source>
        <translation>Loopback-Verdrahtung (on, off oder eine 16-Bit-Maske)</translation>
    </message>
    <message>
        <source>loopback wiring &apos;%1&apos; must be on, off or a 16-bit mask such as 0x00FF</source>
        <translation>Loopback-Verdrahtung &apos;%1&apos; muss on, off oder eine 16-Bit-Maske wie 0x00FF sein</translation>
    </message>
    <message>
        <source>loopback wiring</source>
        <translation>Loopback-Verdrahtung</translation>
    </message>
    <message>
        <source>interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>device %1: %2 failed: %3</source>
        <translation>Gerät %1: %2 fehlgeschlagen: %3</translation>
    </message>
    <message>
        <source> (or -3 for the only attached device)</source>
        <translation> (oder -3 für das einzige angesteckte Gerät)</translation>
    </message>
    <message>
        <source>%1 %2 is out of range (%3)</source>
        <translation>%1 %2 liegt außerhalb des Bereichs (%3)</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a number from %3%4</source>
        <translation>%1 &apos;%2&apos; ist keine Zahl von %3%4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>energize an output for MS milliseconds, then de-energize it</source>
        <translation>einen Ausgang MS Millisekunden lang erregen, dann stromlos machen</translation>
    </message>
    <message>
        <source>Runs until the pulse ends; MS is 1 to 3600000. Ctrl+C, SIGTERM or SIGHUP
de-energize the output at once and end with status 128 + the signal&apos;s
number (130 for Ctrl+C). OUTPUT is 0 to 15 or its channel name.</source>
        <translation>Läuft, bis der Puls endet; MS ist 1 bis 3600000. Strg+C, SIGTERM oder SIGHUP
machen den Ausgang sofort stromlos und enden mit Status 128 + Nummer des
Signals (130 für Strg+C). OUTPUT ist 0 bis 15 oder sein Kanalname.</translation>
    </message>
    <message>
        <source>pulse length in ms</source>
        <translation>Pulslänge in ms</translation>
    </message>
    <message>
        <source>milliseconds</source>
        <translation>Millisekunden</translation>
    </message>
    <message>
        <source>No devices. Plug one in with &apos;krtusb plug 0&apos;, or describe some in the file named by KRTUSB_CONFIG.</source>
        <translation>Keine Geräte. Stecken Sie eines mit &apos;krtusb plug 0&apos; an, oder beschreiben Sie welche in der Datei, die KRTUSB_CONFIG nennt.</translation>
    </message>
    <message>
        <source>plug</source>
        <translation>Anstecken</translation>
    </message>
    <message>
        <source>unplug</source>
        <translation>Abziehen</translation>
    </message>
    <message>
        <source>fault</source>
        <translation>Fehlereinspeisung</translation>
    </message>
    <message>
        <source>loopback</source>
        <translation>Loopback</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Usage: krtusb [COMMAND [ARGUMENTS]]

The board behind libkrtusb: the virtual USB-VARN-16 devices and the remote
boards its configuration names. DEVICE is an index from 0 to 31, or -3
for the only attached device. Output bit 1 = de-energized/off,
0 = energized/on; input bit 1 = high, 0 = low. An OUTPUT, INPUT or CHANNEL
is a number from 0 to 15 or its name in relaydesk&apos;s names file (the one a
relaydesk beside this program reads, or --names FILE): the exact name
first, then regardless of letter case. Options may stand anywhere after
the command; &apos;krtusb help COMMAND&apos; or &apos;krtusb COMMAND --help&apos; tells more.</source>
        <translation>Aufruf: krtusb [BEFEHL [ARGUMENTE]]

Die Platine hinter libkrtusb: die virtuellen USB-VARN-16-Geräte und die
entfernten Platinen, die ihre Konfiguration nennt. DEVICE ist ein Index von 0
bis 31 oder -3 für das einzige angesteckte Gerät. Ausgangsbit 1 = stromlos/aus,
0 = erregt/ein; Eingangsbit 1 = high, 0 = low. OUTPUT, INPUT oder CHANNEL ist
eine Zahl von 0 bis 15 oder ihr Name in der Namensdatei von relaydesk (der,
die ein relaydesk neben diesem Programm liest, oder --names DATEI): zuerst der
genaue Name, dann ohne Rücksicht auf Groß- und Kleinschreibung. Optionen
dürfen überall nach dem Befehl stehen; &apos;krtusb help BEFEHL&apos; oder
&apos;krtusb BEFEHL --help&apos; sagt mehr.</translation>
    </message>
    <message>
        <source>Watching the board; press Ctrl+C to stop.</source>
        <translation>Die Platine wird beobachtet; Strg+C beendet.</translation>
    </message>
</context>
</TS>
