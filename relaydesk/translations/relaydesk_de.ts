<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChannelDescription</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>de-energized</source>
        <translation>stromlos</translation>
    </message>
    <message>
        <source>energized</source>
        <translation>erregt</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>high</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>low</source>
        <translation>niedrig</translation>
    </message>
</context>
<context>
    <name>DetectForm</name>
    <message>
        <source>Select the device you want to work with and click Go.</source>
        <translation>Wählen Sie das Gerät, mit dem Sie arbeiten wollen, und klicken Sie auf Los.</translation>
    </message>
    <message>
        <source>No compatible devices found; your device may not be installed, or may not be installed properly. Click Redetect to check again.</source>
        <translation>Keine passenden Geräte gefunden; Ihr Gerät ist vielleicht nicht oder nicht richtig installiert. Klicken Sie auf Neu suchen, um erneut zu prüfen.</translation>
    </message>
    <message>
        <source>KRTUSB Device Selection</source>
        <translation>KRTUSB-Geräteauswahl</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Redetect</source>
        <translation>Neu suchen</translation>
    </message>
</context>
<context>
    <name>DeviceLine</name>
    <message>
        <source>&lt;no device at this index&gt;</source>
        <translation>&lt;kein Gerät an diesem Index&gt;</translation>
    </message>
    <message>
        <source> &lt;not for this sample&gt;</source>
        <translation> &lt;nicht für dieses Beispiel&gt;</translation>
    </message>
    <message>
        <source>&lt;no answer: %1&gt;</source>
        <translation>&lt;keine Antwort: %1&gt;</translation>
    </message>
    <message>
        <source>No line is selected: select the line of a compatible device, then click Go.</source>
        <translation>Keine Zeile gewählt: Wählen Sie die Zeile eines passenden Geräts und klicken Sie dann auf Los.</translation>
    </message>
    <message>
        <source>Nothing is attached at index %1: select the line of a compatible device, then click Go.</source>
        <translation>An Index %1 ist nichts angesteckt: Wählen Sie die Zeile eines passenden Geräts und klicken Sie dann auf Los.</translation>
    </message>
    <message>
        <source>The device at index %1 does not answer (%2). Check it and click Redetect.</source>
        <translation>Das Gerät an Index %1 antwortet nicht (%2). Prüfen Sie es und klicken Sie auf Neu suchen.</translation>
    </message>
    <message>
        <source>The device</source>
        <translation>Das Gerät</translation>
    </message>
    <message>
        <source>%1 at index %2 is not a board this program can drive (product ID %3; it drives %4 to %5).</source>
        <translation>%1 an Index %2 ist keine Platine, die dieses Programm ansteuern kann (Produkt-ID %3; es steuert %4 bis %5).</translation>
    </message>
</context>
<context>
    <name>DeviceWording</name>
    <message>
        <source>the board</source>
        <translation>die Platine</translation>
    </message>
    <message>
        <source>no board attached</source>
        <translation>keine Platine angesteckt</translation>
    </message>
    <message>
        <source>two or more boards attached: restart to choose one</source>
        <translation>mehrere Platinen angesteckt: zum Auswählen neu starten</translation>
    </message>
    <message>
        <source>the board did not complete the transfer</source>
        <translation>die Platine hat die Übertragung nicht abgeschlossen</translation>
    </message>
    <message>
        <source>the board configuration is invalid (see krtusb list)</source>
        <translation>die Platinenkonfiguration ist ungültig (siehe krtusb list)</translation>
    </message>
    <message>
        <source>the board state file cannot be used (see krtusb list)</source>
        <translation>die Zustandsdatei der Platine ist unbrauchbar (siehe krtusb list)</translation>
    </message>
    <message>
        <source>the board state file is damaged (krtusb reset mends it)</source>
        <translation>die Zustandsdatei der Platine ist beschädigt (krtusb reset repariert sie)</translation>
    </message>
    <message>
        <source>another program holds the board; close it or try later</source>
        <translation>ein anderes Programm belegt die Platine; schließen Sie es oder versuchen Sie es später</translation>
    </message>
    <message>
        <source>the board belongs to another configuration (see krtusb list)</source>
        <translation>die Platine gehört zu einer anderen Konfiguration (siehe krtusb list)</translation>
    </message>
    <message>
        <source>the device library failed (status %1)</source>
        <translation>die Gerätebibliothek schlug fehl (Status %1)</translation>
    </message>
    <message>
        <source>Device %1 is now another board (%2): it is not driven.</source>
        <translation>Gerät %1 ist jetzt eine andere Platine (%2): Sie wird nicht angesteuert.</translation>
    </message>
    <message>
        <source>No board attached at device %1: plug %2 in again.</source>
        <translation>Keine Platine an Gerät %1: Stecken Sie %2 wieder an.</translation>
    </message>
    <message>
        <source>Device %1 does not answer: %2.</source>
        <translation>Gerät %1 antwortet nicht: %2.</translation>
    </message>
    <message>
        <source>device %1 is now another board</source>
        <translation>Gerät %1 ist jetzt eine andere Platine</translation>
    </message>
    <message>
        <source>no board attached at device %1</source>
        <translation>keine Platine an Gerät %1</translation>
    </message>
    <message>
        <source>Output %1 could not be switched: %2.</source>
        <translation>Ausgang %1 konnte nicht geschaltet werden: %2.</translation>
    </message>
    <message>
        <source>USB board</source>
        <translation>USB-Platine</translation>
    </message>
    <message>
        <source>Virtual board</source>
        <translation>Virtuelle Platine</translation>
    </message>
    <message>
        <source>Board of unknown kind %1</source>
        <translation>Platine unbekannter Art %1</translation>
    </message>
    <message>
        <source>%1: device %2, %3</source>
        <translation>%1: Gerät %2, %3</translation>
    </message>
    <message>
        <source>the remote board is offline or its broker unreachable (see krtusb list)</source>
        <translation>die entfernte Platine ist offline oder ihr Broker unerreichbar (siehe krtusb list)</translation>
    </message>
    <message>
        <source>the remote board did not confirm in 2 s; nothing was switched</source>
        <translation>die entfernte Platine hat nicht binnen 2 s bestätigt; nichts wurde geschaltet</translation>
    </message>
    <message>
        <source>Remote board: device %1, %2, %3</source>
        <translation>Entfernte Platine: Gerät %1, %2, %3</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Name of output %1</source>
        <translation>Name von Ausgang %1</translation>
    </message>
    <message>
        <source>Ctrl+Enter switches output %1</source>
        <translation>Strg+Eingabe schaltet Ausgang %1</translation>
    </message>
    <message>
        <source>Name of input %1</source>
        <translation>Name von Eingang %1</translation>
    </message>
    <message>
        <source>The names file %1 held text that could not be fully read (%2). A copy of it as it was is kept in %3.</source>
        <translation>Die Namensdatei %1 enthielt Text, der nicht vollständig gelesen werden konnte (%2). Eine Kopie im alten Zustand liegt in %3.</translation>
    </message>
    <message>
        <source>The names file could not be read when the program started (%1), so the names of this run were not saved into it. They are saved in %2.</source>
        <translation>Die Namensdatei konnte beim Programmstart nicht gelesen werden (%1), daher wurden die Namen dieses Laufs nicht in ihr gespeichert. Sie sind in %2 gespeichert.</translation>
    </message>
    <message>
        <source>USB-VARN and TOLK Sample</source>
        <extracomment>Form1 Caption</extracomment>
        <translation>USB-VARN- und TOLK-Beispiel</translation>
    </message>
    <message>
        <source>Isolated Inputs</source>
        <translation>Galvanisch getrennte Eingänge</translation>
    </message>
    <message>
        <source>Set Names, will be saved to Registry</source>
        <translation>Namen vergeben, sie werden gespeichert</translation>
    </message>
    <message>
        <source>Relay / FET Outputs</source>
        <translation>Relais-/FET-Ausgänge</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Relay/FET is De-Energized / OFF Input is high</source>
        <translation>Relais/FET stromlos / AUS    Eingang high</translation>
    </message>
    <message>
        <source>Relay/FET is Energized / ON Input is low</source>
        <translation>Relais/FET erregt / EIN    Eingang low</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>Switches the outputs and shows the inputs of a USB-VARN-16 board.</source>
        <translation>Schaltet die Ausgänge und zeigt die Eingänge einer Platine USB-VARN-16.</translation>
    </message>
</context>
</TS>
