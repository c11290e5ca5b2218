#include "bus/ui/ConnTexte.h"

#include "shell/core/Texte.h"

#include <array>

namespace kv {

namespace {

struct Zeile {
    ConnText id;
    const char* de;
    const char* en;
    const char* cs;
    const char* fr;
};

// clang-format off
const std::array kTabelle = {
    Zeile{CT_Waehlverbindung, "Wählverbindung (Modem)", "Dial-up connection (modem)", "Vytáčené spojení (modem)", "Connexion par modem"},
    Zeile{CT_InitString, "Modem-Initialisierung", "Modem init string", "Inicializační řetězec modemu", "Chaîne d'initialisation du modem"},
    Zeile{CT_Rufnummer, "Rufnummer", "Phone number", "Telefonní číslo", "Numéro de téléphone"},
    Zeile{CT_Zusatzverzoegerung, "Zusätzliche Verzögerung", "Extra delay", "Dodatečné zpoždění", "Délai supplémentaire"},
    Zeile{CT_ComPort, "COM-Schnittstelle", "COM port", "Port COM", "Port COM"},
    Zeile{CT_Geraetedatei, "Gerätedatei", "Device node", "Soubor zařízení", "Fichier de périphérique"},
    Zeile{CT_DemoBus, "Demo-Bus (ohne Hardware)", "Demo bus (no hardware)", "Ukázková sběrnice (bez hardwaru)", "Bus de démonstration (sans matériel)"},
    Zeile{CT_Simulator, "Simulator-Szenario", "Simulator scenario", "Scénář simulátoru", "Scénario du simulateur"},
    Zeile{CT_Einzellogger, "Einzelner Logger (Schnittstellenkabel)", "Single logger (interface cable)", "Jednotlivý logger (propojovací kabel)", "Enregistreur seul (câble d'interface)"},
    Zeile{CT_UmsetzerTyp, "Umsetzertyp %1", "Converter type %1", "Typ převodníku %1", "Type de convertisseur %1"},
    Zeile{CT_NameDoppelt, "Der Name „%1“ wird bereits für eine andere Verbindung verwendet.", "The name \"%1\" is already used by another connection.", "Název „%1“ již používá jiné spojení.", "Le nom « %1 » est déjà utilisé par une autre connexion."},
    Zeile{CT_PortUngueltig, "Die Schnittstelle ist ungültig. Geben Sie eine COM-Nummer von 1 bis %1 oder eine mit „/“ beginnende Gerätedatei an, oder wählen Sie den Demo-Bus.", "The interface is not valid. Enter a COM port number from 1 to %1 or a device node starting with \"/\", or choose the demo bus.", "Rozhraní není platné. Zadejte číslo portu COM od 1 do %1 nebo soubor zařízení začínající „/“, nebo zvolte ukázkovou sběrnici.", "L'interface n'est pas valide. Indiquez un numéro de port COM de 1 à %1 ou un fichier de périphérique commençant par « / », ou choisissez le bus de démonstration."},
    Zeile{CT_MinutenUngueltig, "Automatisch trennen: die Minuten müssen zwischen %1 und %2 liegen.", "Automatic disconnect: the minutes must be between %1 and %2.", "Automatické odpojení: minuty musí být mezi %1 a %2.", "Déconnexion automatique : les minutes doivent être comprises entre %1 et %2."},
    Zeile{CT_VerzoegerungUngueltig, "Die zusätzliche Verzögerung muss zwischen 0 und %1 ms liegen.", "The extra delay must be between 0 and %1 ms.", "Dodatečné zpoždění musí být mezi 0 a %1 ms.", "Le délai supplémentaire doit être compris entre 0 et %1 ms."},
    Zeile{CT_RufnummerFehlt, "Eine Wählverbindung braucht eine Rufnummer.", "A dial-up connection needs a phone number.", "Vytáčené spojení potřebuje telefonní číslo.", "Une connexion par modem nécessite un numéro de téléphone."},
    Zeile{CT_LoeschenFrage, "Die Verbindung „%1“ löschen?", "Delete the connection \"%1\"?", "Smazat spojení „%1“?", "Supprimer la connexion « %1 » ?"},
    Zeile{CT_NeueVerbindung, "Neue Verbindung", "New Connection", "Nové spojení", "Nouvelle connexion"},
    Zeile{CT_VerbindungBearbeiten, "Verbindung bearbeiten", "Edit Connection", "Upravit spojení", "Modifier la connexion"},
    Zeile{CT_KeinPasswortSpeicher, "Auf diesem Rechner steht kein Passwortspeicher des Betriebssystems zur Verfügung. Das Passwort wird nicht gespeichert und beim nächsten Verbinden erneut abgefragt.", "No password store of the operating system is available on this computer. The password is not saved and will be asked for again at the next connection.", "Na tomto počítači není k dispozici úložiště hesel operačního systému. Heslo se neuloží a při příštím připojení bude znovu vyžádáno.", "Aucun coffre à mots de passe du système n'est disponible sur cet ordinateur. Le mot de passe n'est pas enregistré et sera redemandé à la prochaine connexion."},
    Zeile{CT_UmsetzerUngueltig, "Der Umsetzertyp ist ungültig.", "The converter type is not valid.", "Typ převodníku není platný.", "Le type de convertisseur n'est pas valide."},
    Zeile{CT_PasswortNichtGespeichert, "Das Passwort konnte im Passwortspeicher des Betriebssystems nicht gespeichert werden.", "The password could not be saved in the operating system's password store.", "Heslo se nepodařilo uložit do úložiště hesel operačního systému.", "Le mot de passe n'a pas pu être enregistré dans le coffre du système."},
    Zeile{CT_PasswortNichtVerschoben, "Das gespeicherte Passwort konnte nicht auf den neuen Namen übertragen werden; es wird beim nächsten Verbinden erneut abgefragt.", "The saved password could not be moved to the new name; it will be asked for at the next connection.", "Uložené heslo se nepodařilo přenést na nový název; při příštím připojení bude znovu vyžádáno.", "Le mot de passe enregistré n'a pas pu être transféré au nouveau nom ; il sera redemandé à la prochaine connexion."},
    Zeile{CT_Millisekunden, "ms", "ms", "ms", "ms"},
    Zeile{CT_VersionsText, "Verbindungslisten %1", "Connection lists %1", "Seznamy spojení %1", "Listes de connexions %1"},
};
// clang-format on

} // namespace

QString ConnTextIn(int sprachBasis, ConnText t) {
    for (const Zeile& z : kTabelle) {
        if (z.id != t) continue;
        switch (sprachBasis) {
        case Deutsch:
            return QString::fromUtf8(z.de);
        case Tschechisch:
            return QString::fromUtf8(z.cs);
        case Franzoesisch:
            return QString::fromUtf8(z.fr);
        default:
            return QString::fromUtf8(z.en);
        }
    }
    return QStringLiteral("<conn %1?>").arg(int(t));
}

} // namespace kv
