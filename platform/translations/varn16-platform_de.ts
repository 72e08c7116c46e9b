<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>InWindowFrame</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>Unable to read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>larger than 16 MiB</source>
        <translation>größer als 16 MiB</translation>
    </message>
    <message>
        <source>it holds zero bytes, which no text line holds</source>
        <translation>sie enthält Null-Bytes, die in keiner Textzeile stehen</translation>
    </message>
    <message>
        <source>its lines end in more than one way</source>
        <translation>ihre Zeilen enden auf mehr als eine Art</translation>
    </message>
    <message>
        <source>its UTF-16 text is broken</source>
        <translation>ihr UTF-16-Text ist beschädigt</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>the output could not be written: %1</source>
        <translation>die Ausgabe konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>die Ausgabe konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>SafeFolder</name>
    <message>
        <source>user %1</source>
        <translation>Benutzer %1</translation>
    </message>
    <message>
        <source>the folder %1 belongs to %2, who is neither you nor root; run the program as that user, or point HOME or XDG_CONFIG_HOME at a folder of yours</source>
        <translation>der Ordner %1 gehört %2, also weder Ihnen noch root; starten Sie das Programm als dieser Benutzer, oder lassen Sie HOME oder XDG_CONFIG_HOME auf einen Ordner von Ihnen zeigen</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined</source>
        <translation>der Ordner %1 lässt sich nicht prüfen</translation>
    </message>
    <message>
        <source>other users may write the folder %1 and could put links there; make it writable for you alone (chmod go-w)</source>
        <translation>andere Benutzer dürfen in den Ordner %1 schreiben und könnten dort Verknüpfungen ablegen; machen Sie ihn nur für Sie selbst beschreibbar (chmod go-w)</translation>
    </message>
    <message>
        <source>%1 is a symbolic link or not a folder</source>
        <translation>%1 ist eine symbolische Verknüpfung oder kein Ordner</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>it is a symbolic link, which was left as it is; remove it, or put the file itself there</source>
        <translation>es ist eine symbolische Verknüpfung, die unverändert blieb; entfernen Sie sie, oder legen Sie die Datei selbst dorthin</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>dort gibt es schon etwas mit diesem Namen</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>TImage</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>TPicture</name>
    <message>
        <source>Cannot open picture %1: %2</source>
        <translation>Das Bild %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>larger than 64 MiB</source>
        <translation>größer als 64 MiB</translation>
    </message>
    <message>
        <source>%1: not a JPEG image or a bitmap, or the file is damaged</source>
        <translation>%1: kein JPEG- oder Bitmap-Bild, oder die Datei ist beschädigt</translation>
    </message>
</context>
</TS>
