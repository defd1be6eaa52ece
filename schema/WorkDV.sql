-- Work database of one operator (WorkDV.mdb): print staging, valuation and personalisation work
-- tables, movement work tables and list staging. The tables of the other three databases are
-- reached by name once those are attached beside this one.
-- The program never creates these tables (except UltVisite, rebuilt at each load of the visit list).

-- Print staging.
CREATE TABLE PrtTesta (
  TCampo1 TEXT(255) COLLATE NOCASE,
  TCampo2 TEXT(255) COLLATE NOCASE,
  TCampo3 TEXT(255) COLLATE NOCASE,
  TCampo4 TEXT(255) COLLATE NOCASE,
  TCampo5 TEXT(255) COLLATE NOCASE,
  TCampo6 TEXT(255) COLLATE NOCASE,
  TCampo7 TEXT(255) COLLATE NOCASE,
  TCampo8 TEXT(255) COLLATE NOCASE,
  TCampo9 TEXT(255) COLLATE NOCASE,
  TCampo10 TEXT(255) COLLATE NOCASE,
  TCampo11 TEXT(255) COLLATE NOCASE,
  TCampo12 TEXT(255) COLLATE NOCASE,
  TCampo13 TEXT(255) COLLATE NOCASE,
  TCampo14 TEXT(255) COLLATE NOCASE,
  TCampo15 TEXT(255) COLLATE NOCASE,
  TCampo16 TEXT(255) COLLATE NOCASE,
  TCampo17 TEXT(255) COLLATE NOCASE,
  TNumero1 REAL,
  TNumero2 REAL,
  TNumero3 REAL,
  TNumero4 REAL,
  TNumero5 REAL,
  TNumero6 REAL,
  TNumero7 REAL,
  TNumero8 REAL,
  TNumero9 REAL,
  TNumero10 REAL
);

CREATE TABLE PrtCorpo (
  CCampo1 TEXT(255) COLLATE NOCASE,
  CCampo2 TEXT(255) COLLATE NOCASE,
  CCampo3 TEXT(255) COLLATE NOCASE,
  CCampo4 TEXT(255) COLLATE NOCASE,
  CCampo5 TEXT(255) COLLATE NOCASE,
  CCampo6 TEXT(255) COLLATE NOCASE,
  CCampo7 TEXT(255) COLLATE NOCASE,
  CCampo8 TEXT(255) COLLATE NOCASE,
  CCampo9 TEXT(255) COLLATE NOCASE,
  CCampo10 TEXT(255) COLLATE NOCASE,
  CCampo11 TEXT(255) COLLATE NOCASE,
  CCampo12 TEXT(255) COLLATE NOCASE,
  CCampo13 TEXT(255) COLLATE NOCASE,
  CCampo14 TEXT(255) COLLATE NOCASE,
  CCampo15 TEXT(255) COLLATE NOCASE,
  CCampo16 TEXT(255) COLLATE NOCASE,
  CCampo17 TEXT(255) COLLATE NOCASE,
  CCampo18 TEXT(255) COLLATE NOCASE,
  CCampo19 TEXT(255) COLLATE NOCASE,
  CCampo20 TEXT(255) COLLATE NOCASE,
  CNumero1 REAL,
  CNumero2 REAL,
  CNumero3 REAL,
  CNumero4 REAL,
  CNumero5 REAL,
  CNumero6 REAL,
  CNumero7 REAL,
  CNumero8 REAL,
  CNumero9 REAL,
  CNumero10 REAL,
  CNumero11 REAL,
  CNumero12 REAL,
  CNumero13 REAL,
  CNumero14 REAL,
  CNumero15 REAL,
  CNumero16 REAL,
  CNumero17 REAL,
  CNumero18 REAL,
  CNumero19 REAL,
  CNumero20 REAL
);

-- Written by field index: field 0 is PCampo1, field 20 is PNumero1.
CREATE TABLE PrtPiede (
  PCampo1 TEXT(255) COLLATE NOCASE,
  PCampo2 TEXT(255) COLLATE NOCASE,
  PCampo3 TEXT(255) COLLATE NOCASE,
  PCampo4 TEXT(255) COLLATE NOCASE,
  PCampo5 TEXT(255) COLLATE NOCASE,
  PCampo6 TEXT(255) COLLATE NOCASE,
  PCampo7 TEXT(255) COLLATE NOCASE,
  PCampo8 TEXT(255) COLLATE NOCASE,
  PCampo9 TEXT(255) COLLATE NOCASE,
  PCampo10 TEXT(255) COLLATE NOCASE,
  PCampo11 TEXT(255) COLLATE NOCASE,
  PCampo12 TEXT(255) COLLATE NOCASE,
  PCampo13 TEXT(255) COLLATE NOCASE,
  PCampo14 TEXT(255) COLLATE NOCASE,
  PCampo15 TEXT(255) COLLATE NOCASE,
  PCampo16 TEXT(255) COLLATE NOCASE,
  PCampo17 TEXT(255) COLLATE NOCASE,
  PCampo18 TEXT(255) COLLATE NOCASE,
  PCampo19 TEXT(255) COLLATE NOCASE,
  PCampo20 TEXT(255) COLLATE NOCASE,
  PNumero1 REAL,
  PNumero2 REAL,
  PNumero3 REAL,
  PNumero4 REAL,
  PNumero5 REAL,
  PNumero6 REAL,
  PNumero7 REAL,
  PNumero8 REAL,
  PNumero9 REAL,
  PNumero10 REAL,
  PNumero11 REAL,
  PNumero12 REAL,
  PNumero13 REAL,
  PNumero14 REAL,
  PNumero15 REAL,
  PNumero16 REAL,
  PNumero17 REAL,
  PNumero18 REAL,
  PNumero19 REAL,
  PNumero20 REAL,
  PNumero21 REAL,
  PNumero22 REAL,
  PNumero23 REAL,
  PNumero24 REAL,
  PNumero25 REAL,
  PNumero26 REAL,
  PNumero27 REAL,
  PNumero28 REAL,
  PNumero29 REAL,
  PNumero30 REAL,
  PNumero31 REAL,
  PNumero32 REAL,
  PNumero33 REAL,
  PNumero34 REAL,
  PNumero35 REAL,
  PNumero36 REAL,
  PNumero37 REAL,
  PNumero38 REAL,
  PNumero39 REAL,
  PNumero40 REAL,
  PNumero41 REAL,
  PNumero42 REAL,
  PNumero43 REAL,
  PNumero44 REAL,
  PNumero45 REAL,
  PNumero46 REAL,
  PNumero47 REAL,
  PNumero48 REAL,
  PNumero49 REAL,
  PNumero50 REAL,
  PNumero51 REAL,
  PNumero52 REAL,
  PNumero53 REAL,
  PNumero54 REAL,
  PNumero55 REAL,
  PNumero56 REAL,
  PNumero57 REAL,
  PNumero58 REAL,
  PNumero59 REAL,
  PNumero60 REAL
);

-- Client rows copied whole from Clienti: same columns in the same order.
CREATE TABLE PrtClienti (
  CliCodice INTEGER NOT NULL,
  CliRagsoc TEXT(35) COLLATE NOCASE,
  CliRagsocEstesa TEXT(35) COLLATE NOCASE,
  CliIndirizzo TEXT(35) COLLATE NOCASE,
  CliLocalita TEXT(35) COLLATE NOCASE,
  CliCap TEXT(5) COLLATE NOCASE,
  CliProvincia TEXT(3) COLLATE NOCASE,
  CliNazione TEXT(3) COLLATE NOCASE,
  CliTelefono TEXT(14) COLLATE NOCASE,
  CliTelefono1 TEXT(15) COLLATE NOCASE,
  CliTelefono2 TEXT(15) COLLATE NOCASE,
  CliTelefono3 TEXT(15) COLLATE NOCASE,
  CliPartitaIva TEXT(11) COLLATE NOCASE,
  CliCodiceFiscale TEXT(16) COLLATE NOCASE,
  CliAgevolazione TEXT(5) COLLATE NOCASE,
  CliSesso TEXT(1) COLLATE NOCASE,
  CliUltimaVisita INTEGER,
  CliNatoA TEXT(35) COLLATE NOCASE,
  CliNatoIl REAL,
  CliDocumTipo TEXT(1) COLLATE NOCASE,
  CliDocumento TEXT(20) COLLATE NOCASE,
  CliDocRilascA TEXT(35) COLLATE NOCASE,
  CliDocRilascIl TEXT(10) COLLATE NOCASE,
  CliContoCo TEXT(30) COLLATE NOCASE,
  CliVisite TEXT(13) COLLATE NOCASE,
  CliOraVisita TEXT(5) COLLATE NOCASE,
  CliCategoria TEXT(5) COLLATE NOCASE,
  CliNote TEXT COLLATE NOCASE,
  CliEta INTEGER,
  CliRischio TEXT(1) COLLATE NOCASE,
  CliRischioData REAL,
  CliRelazione TEXT(3) COLLATE NOCASE,
  CliRiconosci TEXT(3) COLLATE NOCASE,
  CliReferenze TEXT(3) COLLATE NOCASE,
  CliAttivita TEXT(3) COLLATE NOCASE,
  CliAbbinamento INTEGER
);

-- Client rows copied field by field by index from Clienti.
CREATE TABLE WPrtClienti (
  CliCodice INTEGER NOT NULL,
  CliRagsoc TEXT(35) COLLATE NOCASE,
  CliRagsocEstesa TEXT(35) COLLATE NOCASE,
  CliIndirizzo TEXT(35) COLLATE NOCASE,
  CliLocalita TEXT(35) COLLATE NOCASE,
  CliCap TEXT(5) COLLATE NOCASE,
  CliProvincia TEXT(3) COLLATE NOCASE,
  CliNazione TEXT(3) COLLATE NOCASE,
  CliTelefono TEXT(14) COLLATE NOCASE,
  CliTelefono1 TEXT(15) COLLATE NOCASE,
  CliTelefono2 TEXT(15) COLLATE NOCASE,
  CliTelefono3 TEXT(15) COLLATE NOCASE,
  CliPartitaIva TEXT(11) COLLATE NOCASE,
  CliCodiceFiscale TEXT(16) COLLATE NOCASE,
  CliAgevolazione TEXT(5) COLLATE NOCASE,
  CliSesso TEXT(1) COLLATE NOCASE,
  CliUltimaVisita INTEGER,
  CliNatoA TEXT(35) COLLATE NOCASE,
  CliNatoIl REAL,
  CliDocumTipo TEXT(1) COLLATE NOCASE,
  CliDocumento TEXT(20) COLLATE NOCASE,
  CliDocRilascA TEXT(35) COLLATE NOCASE,
  CliDocRilascIl TEXT(10) COLLATE NOCASE,
  CliContoCo TEXT(30) COLLATE NOCASE,
  CliVisite TEXT(13) COLLATE NOCASE,
  CliOraVisita TEXT(5) COLLATE NOCASE,
  CliCategoria TEXT(5) COLLATE NOCASE,
  CliNote TEXT COLLATE NOCASE,
  CliEta INTEGER,
  CliRischio TEXT(1) COLLATE NOCASE,
  CliRischioData REAL,
  CliRelazione TEXT(3) COLLATE NOCASE,
  CliRiconosci TEXT(3) COLLATE NOCASE,
  CliReferenze TEXT(3) COLLATE NOCASE,
  CliAttivita TEXT(3) COLLATE NOCASE,
  CliAbbinamento INTEGER
);
CREATE INDEX WPrtClienti_PerNome ON WPrtClienti(CliRagsoc, CliCodice);

CREATE TABLE PrtPensioni (
  Mandato TEXT(21) COLLATE NOCASE,
  DataIni TEXT(10) COLLATE NOCASE,
  ProdottoCod TEXT(15) COLLATE NOCASE,
  ProdottoDes TEXT(70) COLLATE NOCASE,
  Categoria TEXT(40) COLLATE NOCASE,
  Gruppo TEXT(40) COLLATE NOCASE,
  Percorso TEXT(20) COLLATE NOCASE,
  Frazionamento TEXT(20) COLLATE NOCASE,
  Sito TEXT(60) COLLATE NOCASE,
  UserId TEXT(26) COLLATE NOCASE,
  PassWd TEXT(18) COLLATE NOCASE,
  Note TEXT COLLATE NOCASE,
  VersatoI REAL,
  VersatoS REAL,
  VersatoA REAL,
  Prelevato REAL,
  PlusMinus REAL,
  Saldo REAL,
  Quote REAL,
  InvEff REAL,
  DescrRC1 TEXT(40) COLLATE NOCASE,
  DescrRC2 TEXT(40) COLLATE NOCASE,
  DescrRC3 TEXT(40) COLLATE NOCASE,
  DescrRC4 TEXT(40) COLLATE NOCASE,
  Rendita1 REAL,
  Rendita2 REAL,
  Rendita3 REAL,
  Rendita4 REAL,
  Capitale1 REAL,
  Capitale2 REAL,
  Capitale3 REAL,
  Capitale4 REAL
);

-- Appointment list staging; PrtAppunt is filled from it by position.
CREATE TABLE WprtAppunt (
  PaPrg INTEGER,
  PaCodice INTEGER,
  PaRagsoc TEXT(35) COLLATE NOCASE,
  PaIndirizzo TEXT(35) COLLATE NOCASE,
  PaLocalita TEXT(35) COLLATE NOCASE,
  PaCap TEXT(5) COLLATE NOCASE,
  PaProvincia TEXT(3) COLLATE NOCASE,
  PaTelefono TEXT(14) COLLATE NOCASE,
  PaTelefono1 TEXT(15) COLLATE NOCASE,
  PaTelefono2 TEXT(15) COLLATE NOCASE,
  PaAbbinamento INTEGER,
  PaUltimaVisita REAL,
  PaTipo TEXT(1) COLLATE NOCASE,
  PaData REAL,
  PaCauCod TEXT(5) COLLATE NOCASE,
  PaCauDescr TEXT(100) COLLATE NOCASE,
  PaColore TEXT(12) COLLATE NOCASE,
  PaOrigine TEXT(1) COLLATE NOCASE,
  PaStato TEXT(1) COLLATE NOCASE,
  PaChiuso TEXT(1) COLLATE NOCASE
);

CREATE TABLE PrtAppunt (
  PaPrg INTEGER,
  PaCodice INTEGER,
  PaRagsoc TEXT(35) COLLATE NOCASE,
  PaIndirizzo TEXT(35) COLLATE NOCASE,
  PaLocalita TEXT(35) COLLATE NOCASE,
  PaCap TEXT(5) COLLATE NOCASE,
  PaProvincia TEXT(3) COLLATE NOCASE,
  PaTelefono TEXT(14) COLLATE NOCASE,
  PaTelefono1 TEXT(15) COLLATE NOCASE,
  PaTelefono2 TEXT(15) COLLATE NOCASE,
  PaAbbinamento INTEGER,
  PaUltimaVisita REAL,
  PaTipo TEXT(1) COLLATE NOCASE,
  PaData REAL,
  PaCauCod TEXT(5) COLLATE NOCASE,
  PaCauDescr TEXT(100) COLLATE NOCASE,
  PaColore TEXT(12) COLLATE NOCASE,
  PaOrigine TEXT(1) COLLATE NOCASE,
  PaStato TEXT(1) COLLATE NOCASE,
  PaChiuso TEXT(1) COLLATE NOCASE
);

-- Valuation and personalisation work tables.
CREATE TABLE MovimentiFinti (
  FinRlordo REAL,
  FinRNetto REAL,
  FinCodice INTEGER,
  FinMandato TEXT(21) COLLATE NOCASE,
  FinProdottoCod TEXT(15) COLLATE NOCASE,
  FinProdottoDes TEXT(70) COLLATE NOCASE,
  FinBuoniCattivi TEXT(1) COLLATE NOCASE,
  FinVLordo REAL,
  FinVNetto REAL,
  FinPLordo REAL,
  FinPNetto REAL,
  FinTLordP REAL,
  FinTNettP REAL,
  FinTLordN REAL,
  FinTNettN REAL,
  FinSaldoI REAL,
  FinEffett REAL,
  FinIndice REAL,
  FinQuote REAL,
  FinCategoria TEXT(40) COLLATE NOCASE,
  FinGruppo TEXT(1) COLLATE NOCASE,
  FinMoneta TEXT(3) COLLATE NOCASE
);
CREATE UNIQUE INDEX MovimentiFinti_primaria ON MovimentiFinti(FinCodice);

CREATE TABLE CliCkPersCli (
  CliCodice INTEGER NOT NULL,
  CliRagsoc TEXT(35) COLLATE NOCASE,
  CliIndirizzo TEXT(35) COLLATE NOCASE,
  CliCap TEXT(5) COLLATE NOCASE,
  CliLocalita TEXT(35) COLLATE NOCASE,
  CliProvincia TEXT(3) COLLATE NOCASE,
  CliOut0 TEXT(1) COLLATE NOCASE,
  CliOut1 TEXT(1) COLLATE NOCASE,
  CliOut2 TEXT(1) COLLATE NOCASE,
  CliOut3 TEXT(1) COLLATE NOCASE,
  CliOut4 TEXT(1) COLLATE NOCASE,
  CliCheck TEXT(1) COLLATE NOCASE,
  CliInvestito REAL,
  CliSaldo REAL,
  CliDifferenza REAL,
  CliDiffPerc REAL,
  CliPercPrfMin REAL,
  CliPercPrfMax REAL,
  CliRiga INTEGER
);
CREATE UNIQUE INDEX CliCkPersCli_primaria ON CliCkPersCli(CliCodice);

CREATE TABLE WWkPersCli (
  WkMandato TEXT(21) COLLATE NOCASE,
  WkGruppo TEXT(1) COLLATE NOCASE,
  WkProdotto TEXT(15) COLLATE NOCASE,
  WkProdDescr TEXT(70) COLLATE NOCASE,
  WkVersato REAL,
  WkInvEff REAL,
  WkPesoInvEff REAL,
  WkSaldo REAL,
  WkDifferenza REAL,
  WkDiffPerc REAL,
  WkTirx REAL,
  WkPesoSaldo REAL,
  WkColore TEXT(12) COLLATE NOCASE,
  WkSfondo INTEGER,
  WkAdeguaMin REAL,
  WkAdeguaMax REAL,
  WkPercPrfMin REAL,
  WkPercPrfMax REAL,
  WkPercAlcMin REAL,
  WkPercAlcMax REAL,
  WkvarSaldMin REAL,
  WkvarSaldMax REAL
);
CREATE UNIQUE INDEX WWkPersCli_primaria ON WWkPersCli(WkMandato);

-- Printed copy of WWkPersCli, filled by position.
CREATE TABLE WkPersCli (
  WkMandato TEXT(21) COLLATE NOCASE,
  WkGruppo TEXT(1) COLLATE NOCASE,
  WkProdotto TEXT(15) COLLATE NOCASE,
  WkProdDescr TEXT(70) COLLATE NOCASE,
  WkVersato REAL,
  WkInvEff REAL,
  WkPesoInvEff REAL,
  WkSaldo REAL,
  WkDifferenza REAL,
  WkDiffPerc REAL,
  WkTirx REAL,
  WkPesoSaldo REAL,
  WkColore TEXT(12) COLLATE NOCASE,
  WkSfondo INTEGER,
  WkAdeguaMin REAL,
  WkAdeguaMax REAL,
  WkPercPrfMin REAL,
  WkPercPrfMax REAL,
  WkPercAlcMin REAL,
  WkPercAlcMax REAL,
  WkvarSaldMin REAL,
  WkvarSaldMax REAL
);

CREATE TABLE ChkVarSaldi (
  Cliente INTEGER,
  Nome TEXT(70) COLLATE NOCASE,
  Mandato TEXT(21) COLLATE NOCASE,
  ProdCod TEXT(15) COLLATE NOCASE,
  ProdDes TEXT(70) COLLATE NOCASE,
  Saldo REAL,
  SaldoPerc REAL,
  SaldoTirx REAL,
  SaldoTot REAL
);

CREATE TABLE WkPersPortafoglio (
  WkMandato TEXT(21) COLLATE NOCASE,
  WkGruppo TEXT(5) COLLATE NOCASE,
  WkProdotto TEXT(15) COLLATE NOCASE,
  WkProdDescr TEXT(70) COLLATE NOCASE,
  WkVersato REAL,
  WkInvEff REAL,
  WkPesoInvEff REAL,
  WkSaldo REAL,
  WkDifferenza REAL,
  WkDiffPerc REAL,
  WkPesoSaldo REAL,
  WkColore TEXT(12) COLLATE NOCASE,
  WkPercPrfMin REAL,
  WkPercPrfMax REAL,
  WkPercAlcMin REAL,
  WkPercAlcMax REAL,
  WkPercRendim REAL,
  WkPercVarian REAL,
  WkPercVarInf REAL,
  WkPercVarSup REAL,
  WkAdeguaMin REAL,
  WkAdeguaMax REAL
);
CREATE UNIQUE INDEX WkPersPortafoglio_primaria ON WkPersPortafoglio(WkMandato);

-- Saved copy of Performance: same columns in the same order.
CREATE TABLE BkPerformance (
  PfCodice TEXT(15) COLLATE NOCASE,
  PfPrfMin REAL,
  PfPrfMax REAL,
  PfAlcMin REAL,
  PfAlcMax REAL,
  PfRendim REAL,
  PfVarian REAL,
  PfVarInf REAL,
  PfVarSup REAL
);

-- Movement work tables: copies of movement rows, so the layout of the movements table exactly.
CREATE TABLE MovCliente (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovCliente_primaria ON MovCliente(MovCodice);

CREATE TABLE MovCliBC (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovCliBC_primaria ON MovCliBC(MovCodice);

CREATE TABLE MovMovBC (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovMovBC_primaria ON MovMovBC(MovCodice);

CREATE TABLE MovCliSaldo (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovCliSaldo_primaria ON MovCliSaldo(MovCodice);

CREATE TABLE MovPersCli (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovPersCli_primaria ON MovPersCli(MovCodice);

CREATE TABLE MovCkPersCli (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovCkPersCli_primaria ON MovCkPersCli(MovCodice);

-- The limits editor's own extract, apart from the check's.
CREATE TABLE MovPersPort (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovPersPort_primaria ON MovPersPort(MovCodice);

CREATE TABLE MovPensione (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovPensione_primaria ON MovPensione(MovCodice);

CREATE TABLE MovCliInd (
  MovCodice INTEGER NOT NULL,
  MovMandato TEXT(21) COLLATE NOCASE,
  MovCausale TEXT(5) COLLATE NOCASE,
  MovData REAL,
  MovQuote REAL,
  MovMonetaImp TEXT(3) COLLATE NOCASE,
  MovImportoMon REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  MovMonetaInd TEXT(3) COLLATE NOCASE,
  MovIndiceMon REAL,
  MovIndiceCmb REAL,
  MovImporto REAL,
  MovIndice REAL,
  MovTipo TEXT(1) COLLATE NOCASE,
  MovPerc1 REAL,
  MovPerc2 REAL,
  MovDataBc INTEGER
);
CREATE UNIQUE INDEX MovCliInd_primaria ON MovCliInd(MovCodice);

-- Coupons of one mandate copied whole from Cedole.
CREATE TABLE WCedole (
  CeMandato TEXT(21) COLLATE NOCASE,
  CeData INTEGER,
  CeImporto REAL,
  CeSpese REAL,
  CeCommissioni REAL,
  CeStato INTEGER,
  CeMovPlus REAL,
  CeMovPrel REAL
);

-- Statement, risk-class and export staging.
-- The nine balances come first: they are written by position. ClaFlgP* hold a digit, written as a number or a text.
CREATE TABLE BuoniCattivi (
  ClaSaldo1 REAL,
  ClaSaldo2 REAL,
  ClaSaldo3 REAL,
  ClaSaldo4 REAL,
  ClaSaldo5 REAL,
  ClaSaldo6 REAL,
  ClaSaldo7 REAL,
  ClaSaldo8 REAL,
  ClaSaldo9 REAL,
  ClaCodici TEXT COLLATE NOCASE,
  ClaNote1 TEXT(255) COLLATE NOCASE,
  ClaNote2 TEXT(255) COLLATE NOCASE,
  ClaNote3 TEXT(255) COLLATE NOCASE,
  ClaNote4 TEXT(255) COLLATE NOCASE,
  ClaNote5 TEXT(255) COLLATE NOCASE,
  ClaNote6 TEXT(255) COLLATE NOCASE,
  ClaNote7 TEXT(255) COLLATE NOCASE,
  ClaNote8 TEXT(255) COLLATE NOCASE,
  ClaData REAL,
  ClaPeso1 REAL,
  ClaPeso2 REAL,
  ClaPeso3 REAL,
  ClaFlg1 TEXT(1) COLLATE NOCASE,
  ClaFlg2 TEXT(1) COLLATE NOCASE,
  ClaFlg3 TEXT(1) COLLATE NOCASE,
  ClaTotalizzato REAL,
  ClaSaldoFisso REAL,
  ClaSaldoVaria REAL,
  ClaSaldoTotale REAL,
  ClaImporto REAL,
  Cla04Tit TEXT(100) COLLATE NOCASE,
  Cla04Imp REAL,
  ClaSaldoPiramide REAL,
  ClaTotP1 REAL,
  ClaTotP2 REAL,
  ClaTotP3 REAL,
  ClaTotP4 REAL,
  ClaPercP1 REAL,
  ClaPercP2 REAL,
  ClaPercP3 REAL,
  ClaPercP4 REAL,
  ClaPesoP1 REAL,
  ClaPesoP2 REAL,
  ClaPesoP3 REAL,
  ClaPesoP4 REAL,
  ClaTitTot1 TEXT(100) COLLATE NOCASE,
  ClaTitTot2 TEXT(100) COLLATE NOCASE,
  ClaFlgP1 TEXT(1) COLLATE NOCASE,
  ClaFlgP2 TEXT(1) COLLATE NOCASE,
  ClaFlgP3 TEXT(1) COLLATE NOCASE,
  ClaFlgP4 TEXT(1) COLLATE NOCASE
);

CREATE TABLE QMandati (
  ManMandato TEXT(21) COLLATE NOCASE,
  ManContraente TEXT(35) COLLATE NOCASE,
  ManAssicurato TEXT(35) COLLATE NOCASE,
  ManTipo TEXT(1) COLLATE NOCASE
);

-- Filled by INSERT ... SELECT without a column list: the order is fixed.
CREATE TABLE Liquidazioni (
  Nome TEXT(70) COLLATE NOCASE,
  Conto TEXT(30) COLLATE NOCASE,
  Fondo TEXT(70) COLLATE NOCASE,
  Mandato TEXT(21) COLLATE NOCASE,
  Codice REAL
);

-- Filled by INSERT ... SELECT without a column list: the order is fixed.
CREATE TABLE MovDezeza (
  MovData REAL,
  MovImporto REAL,
  MovCausale TEXT(5) COLLATE NOCASE
);

CREATE TABLE MovWeek (
  MovData REAL,
  MovImporto REAL,
  MovQuote REAL,
  MovSpese REAL,
  MovCommissioni REAL,
  ProdCodice TEXT(15) COLLATE NOCASE,
  CauTipo TEXT(1) COLLATE NOCASE,
  CauSegno TEXT(1) COLLATE NOCASE
);

-- Product, index and visit lists.
CREATE TABLE WVarIndici (
  VCodice TEXT(15) COLLATE NOCASE,
  VDescrizione TEXT(70) COLLATE NOCASE,
  VCategoria TEXT(40) COLLATE NOCASE,
  VMoneta TEXT(3) COLLATE NOCASE,
  VOldVal REAL,
  VNewVal REAL,
  VPercento REAL,
  VOldData REAL,
  VNewData REAL,
  VNoIndici INTEGER,
  VNoOldData TEXT(1) COLLATE NOCASE,
  VNoNewData TEXT(1) COLLATE NOCASE
);

CREATE TABLE WMovXprod (
  Qsel TEXT(1) COLLATE NOCASE,
  QSaldoIni REAL,
  QSaldo REAL,
  QSpese REAL,
  MovMandato TEXT(21) COLLATE NOCASE,
  CliCodice INTEGER,
  CliRagsoc TEXT(35) COLLATE NOCASE,
  CliRagsocEstesa TEXT(35) COLLATE NOCASE,
  CliIndirizzo TEXT(35) COLLATE NOCASE,
  CliLocalita TEXT(35) COLLATE NOCASE,
  CliCap TEXT(5) COLLATE NOCASE,
  CliProvincia TEXT(3) COLLATE NOCASE
);

-- Selected rows of WMovXprod, copied by position.
CREATE TABLE SWMovXprod (
  Qsel TEXT(1) COLLATE NOCASE,
  QSaldoIni REAL,
  QSaldo REAL,
  QSpese REAL,
  MovMandato TEXT(21) COLLATE NOCASE,
  CliCodice INTEGER,
  CliRagsoc TEXT(35) COLLATE NOCASE,
  CliRagsocEstesa TEXT(35) COLLATE NOCASE,
  CliIndirizzo TEXT(35) COLLATE NOCASE,
  CliLocalita TEXT(35) COLLATE NOCASE,
  CliCap TEXT(5) COLLATE NOCASE,
  CliProvincia TEXT(3) COLLATE NOCASE
);

-- Rebuilt by the visit list with four columns per visit; this is its one-visit form.
CREATE TABLE UltVisite (
  UvCodice REAL,
  UvNome TEXT(255) COLLATE NOCASE,
  UvIndirizzo TEXT(255) COLLATE NOCASE,
  UvCAP TEXT(255) COLLATE NOCASE,
  UvLocalita TEXT(255) COLLATE NOCASE,
  UvData1 INTEGER,
  UvSaldo1 REAL,
  UvAss1 REAL,
  UvTir1 REAL,
  UvNumVis INTEGER,
  UvSaldoTot REAL
);
