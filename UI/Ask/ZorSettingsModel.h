#pragma once

#include "Assistant/AIClient.h"
#include "Assistant/AIProvider.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state behind the Ask panel's settings: the user's own provider keys (pasted,
// checked, saved in the Keychain, put first or removed), the Groq model and the
// assistant's memory, and the panel's line on which services answer. A change the
// Keychain, the settings or the memory file refuses is reported as failed and
// changes nothing. Lives on the main thread.
class ZorSettingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString keyStatus READ keyStatus NOTIFY keyStatusChanged)
    Q_PROPERTY(bool checkingKey READ checkingKey NOTIFY checkingKeyChanged)
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY providerIDChanged)
    Q_PROPERTY(QString keyInput READ keyInput WRITE setKeyInput NOTIFY keyInputChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY revisionChanged)
    // The settings view's texts and lists, worked out from the fields above.
    Q_PROPERTY(QVariantList providers READ providerList CONSTANT)
    Q_PROPERTY(QStringList groqModels READ groqModels CONSTANT)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY providerIDChanged)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY keyFormChanged)
    Q_PROPERTY(QVariantList savedKeys READ savedKeys NOTIFY revisionChanged)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY revisionChanged)
    Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY revisionChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The assistant's model builds its settings.")

public:
    explicit ZorSettingsModel(QObject *parent = nullptr);

    // The last sentence about keys or memory.
    QString keyStatus() const { return m_keyStatus; }
    Q_SIGNAL void keyStatusChanged();

    bool checkingKey() const { return m_checkingKey; }
    Q_SIGNAL void checkingKeyChanged();

    QString providerID() const { return m_providerID; }
    void setProviderID(const QString &id);
    Q_SIGNAL void providerIDChanged();

    QString keyInput() const { return m_keyInput; }
    void setKeyInput(const QString &key);
    Q_SIGNAL void keyInputChanged();

    // Used with a Groq key and with the shared service; stored as "ai.groqModel".
    QString model() const { return m_model; }
    void setModel(const QString &model);
    Q_SIGNAL void modelChanged();

    // Counts every change of the keys, the provider asked first and the memory.
    int revision() const { return m_revision; }
    Q_SIGNAL void revisionChanged();

    Q_SIGNAL void keyFormChanged();

    AIProvider selectedProvider() const;
    // Which services answer, in the order they are asked.
    QString connectionText() const;
    QVariantList providerList() const;
    QStringList groqModels() const;
    QString keyPlaceholder() const;
    bool canSaveKey() const { return !m_checkingKey && !m_keyInput.isEmpty(); }
    // The providers with a key, the one asked first first: {id, name, first}.
    QVariantList savedKeys() const;
    QString memoryText() const;
    bool hasMemory() const;

    // Checks the key being entered with the chosen provider and stores it when it
    // works. Does nothing while a check runs.
    Q_INVOKABLE void saveKey();
    void removeKey(const AIProvider &provider);
    void askFirst(const AIProvider &provider);
    Q_INVOKABLE void removeKey(const QString &providerID);
    Q_INVOKABLE void askFirst(const QString &providerID);
    Q_INVOKABLE void clearMemory();
    Q_INVOKABLE void openKeyPage();

private:
    void setKeyStatus(const QString &text);
    void setCheckingKey(bool on);
    void keyChecked(const AIProvider &provider, const QString &key, const AIClient::KeyCheck &check);
    void changed();

    QString m_keyStatus;
    bool m_checkingKey = false;
    QString m_providerID;
    QString m_keyInput;
    QString m_model;
    int m_revision = 0;
};
