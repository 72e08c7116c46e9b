<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CalibrationRunner</name>
    <message>
        <source>Error: calibration begun, but OnGetCalibString isn&apos;t assigned.</source>
        <translation>Fehler: Kalibrierung begonnen, aber OnGetCalibString ist nicht zugewiesen.</translation>
    </message>
    <message>
        <source>OnGetCalibString Not Assigned</source>
        <translation>OnGetCalibString nicht zugewiesen</translation>
    </message>
    <message>
        <source>Total A/D failure. The card may not be installed, or it may be installed at a different base address.</source>
        <translation>Vollständiger A/D-Ausfall. Die Karte ist vielleicht nicht eingebaut oder an einer anderen Basisadresse eingebaut.</translation>
    </message>
    <message>
        <source>Total A/D failure</source>
        <translation>Vollständiger A/D-Ausfall</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Kanal %1</translation>
    </message>
</context>
<context>
    <name>HighlightMenus</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation>&amp;Kalibrierung</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>Setup</source>
        <extracomment>MainForm Caption</extracomment>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source>Power Selection Jumper</source>
        <translation>Jumper der Stromversorgung</translation>
    </message>
    <message>
        <source>&amp;USB Connector</source>
        <translation>&amp;USB-Anschluss</translation>
    </message>
    <message>
        <source>External Power Plug</source>
        <translation>Buchse für externe Versorgung</translation>
    </message>
    <message>
        <source>Output Header</source>
        <translation>Ausgangs-Stiftleiste</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Input Header</source>
        <translation>Eingangs-Stiftleiste</translation>
    </message>
    <message>
        <source>Filter Jumpers</source>
        <translation>Filter-Jumper</translation>
    </message>
    <message>
        <source>You can use the provided external power supply for higher current capabilities. To do so, set the jumper position to VEXT and plug in power before plugging in the USB cable.</source>
        <translation>Für höhere Ströme können Sie das mitgelieferte externe Netzteil verwenden. Setzen Sie dazu den Jumper auf VEXT und schließen Sie die Versorgung an, bevor Sie das USB-Kabel einstecken.</translation>
    </message>
    <message>
        <source>This is only necessary if you need higher current than is provided by the USB bus. For low current operations it is recommended that you use the USB bus, and do not plug in the AC adapter.</source>
        <translation>Das ist nur nötig, wenn Sie mehr Strom brauchen, als der USB-Bus liefert. Bei geringem Strombedarf empfiehlt sich die Versorgung über den USB-Bus ohne Netzteil.</translation>
    </message>
    <message>
        <source>VEXT</source>
        <translation>VEXT</translation>
    </message>
    <message>
        <source>VUSB</source>
        <translation>VUSB</translation>
    </message>
    <message>
        <source>External Powered</source>
        <translation>Extern versorgt</translation>
    </message>
    <message>
        <source>USB Powered</source>
        <translation>Über USB versorgt</translation>
    </message>
    <message>
        <source>The USB connector on this board is a USB type B socket.</source>
        <translation>Der USB-Anschluss dieser Platine ist eine Buchse vom USB-Typ B.</translation>
    </message>
    <message>
        <source>The relay outputs are on this  50-pin header.</source>
        <translation>Die Relaisausgänge liegen auf dieser 50-poligen Stiftleiste.</translation>
    </message>
    <message>
        <source>LED indicates Power and Activity</source>
        <translation>Die LED zeigt Versorgung und Aktivität an</translation>
    </message>
    <message>
        <source>Recommended power connector input: 9 VDC / 1 Amp</source>
        <translation>Empfohlene Versorgung an der Buchse: 9 V DC / 1 A</translation>
    </message>
    <message>
        <source>The digital inputs are located on this 34-pin header</source>
        <translation>Die digitalen Eingänge liegen auf dieser 34-poligen Stiftleiste</translation>
    </message>
    <message>
        <source>Install these jumpers to activate the input filters. The filters are required for AC input, and are optional for DC Input.</source>
        <translation>Diese Jumper schalten die Eingangsfilter ein. Nötig für AC-Eingänge, wahlweise für DC-Eingänge.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>H&amp;ow to use this program</source>
        <translation>&amp;Bedienung dieses Programms</translation>
    </message>
    <message>
        <source>&amp;Technical Support</source>
        <translation>&amp;Technischer Support</translation>
    </message>
    <message>
        <source>Monday through Friday, 8 a.m. to 5 p.m. Pacific Time, at (858) 555-0147</source>
        <translation>montags bis freitags von 8 bis 17 Uhr pazifischer Zeit unter +1 (858) 555-0147</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>Interactive guide to the parts and jumpers of the USB-VARN-16 board.</source>
        <translation>Interaktive Anleitung zu den Bauteilen und Jumpern der Platine USB-VARN-16.</translation>
    </message>
</context>
<context>
    <name>SettingsProgram</name>
    <message>
        <source>The board guide cannot start: %1</source>
        <translation>Die Platinenanleitung kann nicht starten: %1</translation>
    </message>
</context>
<context>
    <name>SupporterTexts</name>
    <message>
        <source>%1 Series Settings Program</source>
        <translation>Einstellprogramm der Serie %1</translation>
    </message>
    <message>
        <source>%1 Settings Program</source>
        <translation>Einstellprogramm für %1</translation>
    </message>
    <message>
        <source>No %1 Series Card Found</source>
        <translation>Keine Karte der Serie %1 gefunden</translation>
    </message>
    <message>
        <source>No %1 Found</source>
        <translation>Keine %1 gefunden</translation>
    </message>
    <message>
        <source>Display %1 Cards Installed</source>
        <translation>Eingebaute %1-Karten anzeigen</translation>
    </message>
    <message>
        <source>%1 Cards installed</source>
        <translation>Eingebaute %1-Karten</translation>
    </message>
    <message>
        <source>There are several ways to get technical support. First and fastest is to skim the relevant sections of the manual. However, some questions require personal assistance, and %1 stands ready to provide that help. You can call us %2 for any of your product questions.</source>
        <translation>Technische Unterstützung erhalten Sie auf mehreren Wegen. Der erste und schnellste ist ein Blick in die betreffenden Abschnitte des Handbuchs. Manche Fragen verlangen jedoch persönliche Hilfe, und %1 steht bereit, sie zu leisten. Sie erreichen uns %2 mit allen Fragen zu Ihrem Produkt.</translation>
    </message>
    <message>
        <source>In order to provide the best and fastest support possible, we ask that you be at your computer when you call, and have the %1 product manual and Software Vantrel CD at hand.</source>
        <translation>Damit wir Ihnen bestmöglich und schnell helfen können, sitzen Sie bitte bei Ihrem Anruf am Computer und halten Sie das Produkthandbuch von %1 und die Software-Vantrel-CD bereit.</translation>
    </message>
    <message>
        <source>%1 %2 Series Settings Program</source>
        <translation>%1 Einstellprogramm der Serie %2</translation>
    </message>
    <message>
        <source>%1 %2 Settings Program</source>
        <translation>%1 Einstellprogramm für %2</translation>
    </message>
    <message>
        <source>This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.</source>
        <translation>Dieses Programm hilft Ihnen, die Options-Jumper und Einstellungen dieses Produkts einzurichten. Halten Sie das Produkt bereit, wenn Sie das Programm zum ersten Mal benutzen.</translation>
    </message>
    <message>
        <source>{\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.</source>
        <translation>{\cf1\fs24\b Gelbe Kreise} informieren über das Einstellen von Jumpern und Schaltern.</translation>
    </message>
    <message>
        <source>{\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.</source>
        <translation>{\cf2\fs24\b Blaue Kreise} dienen nur der Information. Sie beschreiben serienmäßige und wahlweise Merkmale der Produktfamilie.</translation>
    </message>
    <message>
        <source>{\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.</source>
        <translation>{\cf3\fs24\b Rote Kreise} betreffen die Kalibrierung und Einstellungen, für die das Gerät tatsächlich angesteuert werden muss. Starten Sie dieses Einstellprogramm erneut, sobald die Karte eingebaut ist. Wiederholen Sie die {\cf1 Einrichtungskreise} (mit denselben Einstellungen), um dieses Programm einzurichten, und arbeiten Sie dann die {\cf3 Kalibrierkreise} ab.</translation>
    </message>
    <message>
        <source>Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.</source>
        <translation>Fahren Sie mit der Maus über die Kreise, um Fenster zur {\cf1 Einrichtung}, zu {\cf2 Merkmalen} und zur {\cf3 Kalibrierung} zu sehen. Ein Klick auf einen Kreis lässt sein Fenster geöffnet. Sie können beliebig viele dieser Fenster gleichzeitig geöffnet haben.</translation>
    </message>
    <message>
        <source>{\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device.</source>
        <translation>{\fs32\b Hinweis:} Setzen Sie die Jumper für jede Optionsgruppe \emdash  die Einstellungen sind für jeden Port gleich; dieses Programm zeigt die Einrichtung nur einmal, Sie müssen sie aber für jede Optionsgruppe Ihres Geräts vornehmen.</translation>
    </message>
    <message>
        <source>To see a list of %1 cards installed, click &quot;%2&quot; under the File menu.</source>
        <translation>Eine Liste der eingebauten %1-Karten zeigt &quot;%2&quot; im Menü Datei.</translation>
    </message>
    <message>
        <source>Instructions for Settings utility</source>
        <translation>Anleitung zum Einstellprogramm</translation>
    </message>
    <message>
        <source>How to use this program</source>
        <translation>Bedienung dieses Programms</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Technischer Support</translation>
    </message>
    <message>
        <source>No Card Found</source>
        <translation>Keine Karte gefunden</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TBoardHighlight</name>
    <message>
        <source>setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A circle on the board photograph: its title and its kind.</extracomment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TBoardImage</name>
    <message>
        <source>Board photograph</source>
        <translation>Foto der Platine</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Polarity of the external power plug</source>
        <translation>Polung des externen Netzsteckers</translation>
    </message>
    <message>
        <source>Jumper: USB powered</source>
        <translation>Jumper: über USB versorgt</translation>
    </message>
    <message>
        <source>Jumper: external powered</source>
        <translation>Jumper: extern versorgt</translation>
    </message>
</context>
<context>
    <name>TPopupForm</name>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Explanation</source>
        <translation>Erklärung</translation>
    </message>
</context>
<context>
    <name>TThreeJumper</name>
    <message>
        <source>Jumper: left and middle pins joined</source>
        <translation>Jumper: linker und mittlerer Stift verbunden</translation>
    </message>
    <message>
        <source>Jumper: middle and right pins joined</source>
        <translation>Jumper: mittlerer und rechter Stift verbunden</translation>
    </message>
    <message>
        <source>Jumper: open</source>
        <translation>Jumper: offen</translation>
    </message>
</context>
</TS>
