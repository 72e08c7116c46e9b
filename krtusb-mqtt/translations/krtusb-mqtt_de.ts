<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>krtusb-mqtt</name>
    <message>
        <source>Read the settings from FILE.</source>
        <translation>Die Einstellungen aus FILE lesen.</translation>
    </message>
    <message>
        <source>The board: an index from 0 to 31, or -3 for the one attached device (the default).</source>
        <translation>Die Platine: ein Index von 0 bis 31 oder -3 für das einzige angesteckte Gerät (Standard).</translation>
    </message>
    <message>
        <source>Topics go under TOPIC (default krtusb/&lt;board ID&gt;).</source>
        <translation>Die Topics liegen unter TOPIC (Standard krtusb/&lt;Platinen-ID&gt;).</translation>
    </message>
    <message>
        <source>Read the board every SECONDS (1 to 3600, default 1).</source>
        <translation>Die Platine alle SECONDS Sekunden lesen (1 bis 3600, Standard 1).</translation>
    </message>
    <message>
        <source>Publish no discovery messages for home-automation hubs.</source>
        <translation>Keine Discovery-Nachrichten für Hausautomations-Zentralen veröffentlichen.</translation>
    </message>
    <message>
        <source>Bridges a USB-VARN-16 board to an MQTT broker.</source>
        <translation>Verbindet eine Platine USB-VARN-16 mit einem MQTT-Broker.</translation>
    </message>
    <message>
        <source>--%1 %2: use a number from %3 to %4</source>
        <translation>--%1 %2: Geben Sie eine Zahl von %3 bis %4 an</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--device: use an index from 0 to 31, or -3</source>
        <translation>--device: Geben Sie einen Index von 0 bis 31 oder -3 an</translation>
    </message>
    <message>
        <source>See &apos;krtusb-mqtt --help&apos;.</source>
        <translation>Siehe &apos;krtusb-mqtt --help&apos;.</translation>
    </message>
    <message>
        <source>a host name or address</source>
        <translation>ein Hostname oder eine Adresse</translation>
    </message>
    <message>
        <source>a port from 1 to 65535</source>
        <translation>ein Port von 1 bis 65535</translation>
    </message>
    <message>
        <source>a client ID</source>
        <translation>eine Client-ID</translation>
    </message>
    <message>
        <source>a user name</source>
        <translation>ein Benutzername</translation>
    </message>
    <message>
        <source>a password</source>
        <translation>ein Passwort</translation>
    </message>
    <message>
        <source>on or off</source>
        <translation>on oder off</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>a topic without + or #, empty levels or a leading /, of at most 200 bytes</source>
        <translation>ein Topic ohne + oder #, leere Ebenen oder führendes /, höchstens 200 Bytes lang</translation>
    </message>
    <message>
        <source>seconds from 1 to 3600</source>
        <translation>Sekunden von 1 bis 3600</translation>
    </message>
    <message>
        <source>a device class (switch, outlet) or none</source>
        <translation>eine Geräteklasse (switch, outlet) oder none</translation>
    </message>
    <message>
        <source>a device class (door, motion, ...) or none</source>
        <translation>eine Geräteklasse (door, motion, ...) oder none</translation>
    </message>
    <message>
        <source>groups of outputs 0 to 15 such as 0,1 2,3, each output in one group only</source>
        <translation>Gruppen der Ausgänge 0 bis 15 wie 0,1 2,3, jeder Ausgang in nur einer Gruppe</translation>
    </message>
    <message>
        <source>a device index from 0 to 31, or -3</source>
        <translation>ein Geräteindex von 0 bis 31 oder -3</translation>
    </message>
    <message>
        <source>expected key = value</source>
        <translation>erwartet: Schlüssel = Wert</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos;</source>
        <translation>unbekannter Schlüssel &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not %3</source>
        <translation>%1 &apos;%2&apos; ist ungültig; erwartet: %3</translation>
    </message>
    <message>
        <source>%1: cannot read the configuration: %2</source>
        <translation>%1: die Konfiguration kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot examine the configuration: %2</source>
        <translation>%1: die Konfiguration kann nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>%1 has mode %2: users other than its owner may change it, and with it which broker drives the board; make it writable by its owner alone with: chmod go-w %1</source>
        <translation>%1 hat die Rechte %2: auch andere Benutzer als der Besitzer dürfen sie ändern und damit bestimmen, welcher Broker die Platine steuert; machen Sie sie nur für den Besitzer schreibbar mit: chmod go-w %1</translation>
    </message>
    <message>
        <source>%1 has mode %2 and holds a password that other users can read; make it yours alone with: chmod 600 %1</source>
        <translation>%1 hat die Rechte %2 und enthält ein Passwort, das andere Benutzer lesen können; machen Sie die Datei mit chmod 600 %1 zu Ihrer allein</translation>
    </message>
</context>
</TS>
