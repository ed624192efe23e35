<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>McAfee agent (needs 5.0.4):</source>
        <translation>McAfee-Agent (benötigt 5.0.4):</translation>
    </message>
    <message>
        <source>Names the field beside it: the version of the McAfee agent, which must contain 5.0.4</source>
        <translation>Benennt das Feld daneben: die Version des McAfee-Agenten, die 5.0.4 enthalten muss</translation>
    </message>
    <message>
        <source>Agent version</source>
        <translation>Agent-Version</translation>
    </message>
    <message>
        <source>Version of the installed McAfee agent; macOS Sierra needs agent 5.0.4</source>
        <translation>Version des installierten McAfee-Agenten; macOS Sierra braucht Agent 5.0.4</translation>
    </message>
    <message>
        <source>Whether the agent version contains 5.0.4, which macOS Sierra needs</source>
        <translation>Ob die Agent-Version 5.0.4 enthält, die macOS Sierra braucht</translation>
    </message>
    <message>
        <source>VirusScan (needs 10.2.1):</source>
        <translation>VirusScan (benötigt 10.2.1):</translation>
    </message>
    <message>
        <source>Names the field beside it: the version of McAfee VirusScan, which must contain 10.2.1</source>
        <translation>Benennt das Feld daneben: die Version von McAfee VirusScan, die 10.2.1 enthalten muss</translation>
    </message>
    <message>
        <source>VirusScan version</source>
        <translation>VirusScan-Version</translation>
    </message>
    <message>
        <source>Version of the installed McAfee VirusScan; macOS Sierra needs VirusScan 10.2.1</source>
        <translation>Version des installierten McAfee VirusScan; macOS Sierra braucht VirusScan 10.2.1</translation>
    </message>
    <message>
        <source>Whether the VirusScan version contains 10.2.1, which macOS Sierra needs</source>
        <translation>Ob die VirusScan-Version 10.2.1 enthält, die macOS Sierra braucht</translation>
    </message>
    <message>
        <source>Readiness, judged at launch:</source>
        <translation>Bereitschaft, beim Start beurteilt:</translation>
    </message>
    <message>
        <source>Names the field beside it: the readiness verdict, judged when the checker started</source>
        <translation>Benennt das Feld daneben: das Urteil über die Bereitschaft, gefällt beim Start der Prüfung</translation>
    </message>
    <message>
        <source>Readiness verdict</source>
        <translation>Urteil über die Bereitschaft</translation>
    </message>
    <message>
        <source>Whether this Mac is ready for macOS Sierra, judged when the checker started; Recheck does not change it</source>
        <translation>Ob dieser Mac für macOS Sierra bereit ist, beurteilt beim Start der Prüfung; erneutes Prüfen ändert es nicht</translation>
    </message>
    <message>
        <source>Recheck</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Read the agent and VirusScan versions again</source>
        <translation>Agent- und VirusScan-Version erneut lesen</translation>
    </message>
    <message>
        <source>Reads the agent and VirusScan versions again; the readiness verdict stays as judged at launch</source>
        <translation>Liest die Agent- und VirusScan-Version erneut; das Urteil über die Bereitschaft bleibt wie beim Start</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Recheck</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy Results</source>
        <translation>Ergebnisse &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;About macOS Sierra Readiness</source>
        <translation>&amp;Über macOS Sierra Readiness</translation>
    </message>
    <message>
        <source>Judged at launch: %1</source>
        <translation>Beim Start beurteilt: %1</translation>
    </message>
    <message>
        <source>agent %1, VirusScan %2</source>
        <translation>Agent %1, VirusScan %2</translation>
    </message>
    <message>
        <source>Rechecked: %1.</source>
        <translation>Erneut geprüft: %1.</translation>
    </message>
    <message>
        <source>Agent mark:</source>
        <translation>Agent-Markierung:</translation>
    </message>
    <message>
        <source>VirusScan mark:</source>
        <translation>VirusScan-Markierung:</translation>
    </message>
    <message>
        <source>%1
Version %2</source>
        <translation>%1
Version %2</translation>
    </message>
    <message>
        <source>%1

MIT License
%2</source>
        <translation>%1

MIT-Lizenz
%2</translation>
    </message>
    <message>
        <source>The versions changed since this verdict: start the checker again for a new one.</source>
        <translation>Die Versionen haben sich seit diesem Urteil geändert: Starten Sie die Prüfung neu für ein neues.</translation>
    </message>
</context>
<context>
    <name>VerdictIcon</name>
    <message>
        <source>Up to date</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Check mark: this Mac already runs macOS Sierra with the agent and VirusScan it needs</source>
        <translation>Häkchen: Dieser Mac läuft bereits mit macOS Sierra und dem Agenten und VirusScan, die es braucht</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Arrow up: this Mac can be upgraded to macOS Sierra</source>
        <translation>Pfeil nach oben: Dieser Mac kann auf macOS Sierra aktualisiert werden</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Nicht bereit</translation>
    </message>
    <message>
        <source>Warning sign: the agent or VirusScan must be updated before this Mac can be upgraded to macOS Sierra</source>
        <translation>Warnzeichen: Der Agent oder VirusScan muss aktualisiert werden, bevor dieser Mac auf macOS Sierra aktualisiert werden kann</translation>
    </message>
    <message>
        <source>Unsupported</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>Stop sign: this Mac&apos;s system version cannot be upgraded to macOS Sierra</source>
        <translation>Stoppschild: Die Systemversion dieses Macs kann nicht auf macOS Sierra aktualisiert werden</translation>
    </message>
</context>
<context>
    <name>VersionMark</name>
    <message>
        <source>contains %1</source>
        <translation>enthält %1</translation>
    </message>
    <message>
        <source>does not contain %1</source>
        <translation>enthält %1 nicht</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>konnte nicht gelesen werden</translation>
    </message>
</context>
</TS>
