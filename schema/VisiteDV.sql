-- Visits database of one operator (VisiteDV.mdb): visits, appointments, interventions.

-- Column order is fixed: saved to VisiteNBk and restored by position.
CREATE TABLE VisiteN (
  VsCliente INTEGER,
  VsData REAL,
  VsVersato REAL,
  VsPrelevato REAL,
  VsTrasferitoP REAL,
  VsTrasferitoN REAL,
  VsSaldo REAL,
  VsDataSaldo INTEGER,
  VsPercAss REAL,
  VsPercTir REAL,
  VsTipoElenco TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX VisiteN_primaria ON VisiteN(VsCliente, VsData);

-- Backup copy of VisiteN: same columns in the same order, no index.
CREATE TABLE VisiteNBk (
  VsCliente INTEGER,
  VsData REAL,
  VsVersato REAL,
  VsPrelevato REAL,
  VsTrasferitoP REAL,
  VsTrasferitoN REAL,
  VsSaldo REAL,
  VsDataSaldo INTEGER,
  VsPercAss REAL,
  VsPercTir REAL,
  VsTipoElenco TEXT(30) COLLATE NOCASE
);

CREATE TABLE Appuntamenti (
  ApCliente INTEGER,
  ApData REAL,
  ApAzione TEXT(5) COLLATE NOCASE,
  ApNote TEXT(100) COLLATE NOCASE,
  ApStato TEXT(1) COLLATE NOCASE,
  ApCausa TEXT(50) COLLATE NOCASE,
  ApDelete TEXT(1) COLLATE NOCASE,
  ApAnno INTEGER,
  ApAllarm REAL,
  ApDocumento TEXT(255) COLLATE NOCASE,
  ApDurata INTEGER
);
CREATE UNIQUE INDEX Appuntamenti_primaria ON Appuntamenti(ApCliente, ApData, ApAzione);

CREATE TABLE TabAzioni (
  TbaCodice TEXT(5) COLLATE NOCASE NOT NULL,
  TbaDescrizione TEXT(25) COLLATE NOCASE,
  TbaColore INTEGER
);
CREATE UNIQUE INDEX TabAzioni_primaria ON TabAzioni(TbaCodice);

CREATE TABLE Azioni (
  AzCliente INTEGER,
  AzCodice TEXT(5) COLLATE NOCASE,
  AzDelete TEXT(1) COLLATE NOCASE
);
CREATE INDEX Azioni_PerCliente ON Azioni(AzCliente);

-- Filled by INSERT ... SELECT without a column list: the order is fixed.
CREATE TABLE WkAzioni (
  TbaCodice TEXT(5) COLLATE NOCASE,
  TbaDescrizione TEXT(25) COLLATE NOCASE,
  TbaColore INTEGER
);
