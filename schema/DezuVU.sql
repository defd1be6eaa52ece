-- Operational database of one operator (DezuVU.mdb): clients, mandates, movements, products,
-- exchange rates, code tables, personalisation limits and layouts.
-- Text is declared with its width and compared without regard to case; dates are day serials.

-- Clients. Column order is fixed: print staging copies whole rows by position.
CREATE TABLE Clienti (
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
CREATE UNIQUE INDEX Clienti_primaria ON Clienti(CliCodice);
-- Name boxes and pickers search by the beginning of the name.
CREATE INDEX Clienti_PerNome ON Clienti(CliRagsoc);

-- Client codes left here by another program.
CREATE TABLE ClientiNew (
  CliCodice INTEGER NOT NULL
);
CREATE UNIQUE INDEX ClientiNew_primaria ON ClientiNew(CliCodice);

CREATE TABLE Cointestatari (
  CoMandato TEXT(21) COLLATE NOCASE,
  CoCliente INTEGER,
  CoIntestato INTEGER,
  CoChiuso TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX Cointestatari_ManCli ON Cointestatari(CoMandato, CoCliente);
CREATE INDEX Cointestatari_CliMan ON Cointestatari(CoCliente, CoMandato);
-- Every per-client selection also looks for the mandates where the client is the linked holder.
CREATE INDEX Cointestatari_Intestato ON Cointestatari(CoIntestato, CoMandato);

-- Mandates. Column order is fixed: a mandate copy inserts VALUES (code, product, fields 3..last).
CREATE TABLE Mandati (
  ManMandato TEXT(21) COLLATE NOCASE NOT NULL,
  ManProdotto TEXT(15) COLLATE NOCASE,
  ManPiano TEXT(2) COLLATE NOCASE,
  ManTipo TEXT(1) COLLATE NOCASE,
  ManScadenza INTEGER,
  ManScadenzaImp REAL,
  ManRata INTEGER,
  ManRataImp REAL,
  ManPeriodo REAL,
  ManTipoPeriodo INTEGER,
  ManStato INTEGER,
  ManISIN TEXT(12) COLLATE NOCASE,
  ManEmissioneDat INTEGER,
  ManEmissioneImp REAL,
  ManAcquistoDat INTEGER,
  ManAcquistoImp REAL,
  ManCedola REAL,
  ManCommissioni REAL,
  ManTassazione REAL,
  ManContraente TEXT(35) COLLATE NOCASE,
  ManAssicurato TEXT(35) COLLATE NOCASE,
  ManNote TEXT COLLATE NOCASE,
  ManSito TEXT(60) COLLATE NOCASE,
  ManUId TEXT(26) COLLATE NOCASE,
  ManPassWd TEXT(18) COLLATE NOCASE,
  ManFrazionamento TEXT(20) COLLATE NOCASE,
  ManPercorso TEXT(20) COLLATE NOCASE,
  ManDAS TEXT(1) COLLATE NOCASE,
  ManMappa TEXT(1) COLLATE NOCASE,
  ManChiuso TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX Mandati_primaria ON Mandati(ManMandato);
CREATE INDEX Mandati_PerProdotto ON Mandati(ManProdotto, ManMandato);

CREATE TABLE MandatiPac (
  PacMandato TEXT(21) COLLATE NOCASE,
  PacIndice INTEGER,
  PacTipo INTEGER,
  PacRata REAL,
  PacPeriodo REAL,
  PacTipoPer INTEGER,
  PacData INTEGER
);
CREATE UNIQUE INDEX MandatiPac_primaria ON MandatiPac(PacMandato, PacIndice);

-- Coupons. Column order is fixed: copied whole into WCedole.
CREATE TABLE Cedole (
  CeMandato TEXT(21) COLLATE NOCASE,
  CeData INTEGER,
  CeImporto REAL,
  CeSpese REAL,
  CeCommissioni REAL,
  CeStato INTEGER,
  CeMovPlus REAL,
  CeMovPrel REAL
);
CREATE INDEX Cedole_PerMandato ON Cedole(CeMandato, CeData);

-- Movements of the two companies. Column order is fixed: every movement work table is a
-- positional copy of this layout.
CREATE TABLE Movimenti (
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
CREATE UNIQUE INDEX Movimenti_primaria ON Movimenti(MovCodice);
CREATE INDEX Movimenti_PerMandato ON Movimenti(MovMandato, MovData, MovCausale, MovCodice);

CREATE TABLE Movimenti_AZ (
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
CREATE UNIQUE INDEX Movimenti_AZ_primaria ON Movimenti_AZ(MovCodice);
CREATE INDEX Movimenti_AZ_PerMandato ON Movimenti_AZ(MovMandato, MovData, MovCausale, MovCodice);

-- Products, prices, currencies.
CREATE TABLE TabProdotti (
  Codice TEXT(15) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(70) COLLATE NOCASE,
  Finanziaria TEXT(1) COLLATE NOCASE,
  Categoria TEXT(40) COLLATE NOCASE,
  Gruppo TEXT(1) COLLATE NOCASE,
  Moneta TEXT(3) COLLATE NOCASE,
  ISIN TEXT(12) COLLATE NOCASE,
  Periodo REAL,
  TipoPeriodo INTEGER,
  AcqInvEff INTEGER,
  BuoniCattivi TEXT(1) COLLATE NOCASE,
  NoIndici INTEGER,
  EmissioneDat INTEGER,
  EmissioneImp REAL,
  AcquistoDat INTEGER,
  AcquistoImp REAL,
  ScadenzaDat INTEGER,
  ScadenzaImp REAL,
  Tasso REAL,
  Tassazione REAL,
  Perc1 REAL,
  Perc2 REAL,
  PercSpese REAL,
  Perc3 REAL,
  Perc4 REAL
);
CREATE UNIQUE INDEX TabProdotti_primaria ON TabProdotti(Codice);

CREATE TABLE TabMultiPartner (
  MpProdotto TEXT(15) COLLATE NOCASE,
  MpCategoria TEXT(40) COLLATE NOCASE,
  MpPercentuale REAL
);
CREATE UNIQUE INDEX TabMultiPartner_primaria ON TabMultiPartner(MpProdotto, MpCategoria);

CREATE TABLE TabCambi (
  CmbMoneta TEXT(3) COLLATE NOCASE,
  CmbData REAL,
  CmbValore REAL
);
CREATE UNIQUE INDEX TabCambi_primaria ON TabCambi(CmbMoneta, CmbData);

-- Code and description first: the code-table editor writes them by position.
CREATE TABLE TabNazioni (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(17) COLLATE NOCASE,
  CodiceISO TEXT(2) COLLATE NOCASE,
  CodiceISTAT TEXT(3) COLLATE NOCASE,
  TipoNaz TEXT(1) COLLATE NOCASE,
  GesCmb INTEGER
);
CREATE UNIQUE INDEX TabNazioni_primaria ON TabNazioni(Codice);

CREATE TABLE TabProdExpo (
  Codice TEXT(4) COLLATE NOCASE,
  Riga INTEGER NOT NULL,
  Colonna INTEGER
);
CREATE UNIQUE INDEX TabProdExpo_primaria ON TabProdExpo(Riga);

CREATE TABLE TabCategExpo (
  Codice TEXT(40) COLLATE NOCASE,
  Riga INTEGER NOT NULL
);
CREATE UNIQUE INDEX TabCategExpo_primaria ON TabCategExpo(Riga);

-- Code tables.
CREATE TABLE TabCausali (
  Codice TEXT(5) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(40) COLLATE NOCASE,
  Segno TEXT(1) COLLATE NOCASE,
  Liquidazione TEXT(1) COLLATE NOCASE,
  Tipo TEXT(1) COLLATE NOCASE,
  Azione INTEGER
);
CREATE UNIQUE INDEX TabCausali_primaria ON TabCausali(Codice);

CREATE TABLE TabCategorie (
  Codice TEXT(40) COLLATE NOCASE NOT NULL,
  Totale TEXT(1) COLLATE NOCASE,
  Tipo TEXT(1) COLLATE NOCASE,
  BuoniCattivi TEXT(1) COLLATE NOCASE,
  Colore INTEGER
);
CREATE UNIQUE INDEX TabCategorie_primaria ON TabCategorie(Codice);

CREATE TABLE TabGruppi (
  GrpCodice TEXT(1) COLLATE NOCASE NOT NULL,
  GrpDescrizione TEXT(40) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabGruppi_primaria ON TabGruppi(GrpCodice);

CREATE TABLE ColoriGrp (
  ColGrp TEXT(1) COLLATE NOCASE NOT NULL,
  ColRgb INTEGER
);
CREATE UNIQUE INDEX ColoriGrp_primaria ON ColoriGrp(ColGrp);

CREATE TABLE TabTipiMand (
  Codice TEXT(1) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(20) COLLATE NOCASE,
  Tipo INTEGER,
  Colonna INTEGER
);
CREATE UNIQUE INDEX TabTipiMand_primaria ON TabTipiMand(Codice);

CREATE TABLE TabBuoCat (
  Codice TEXT(1) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE,
  Totalizzatore TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabBuoCat_primaria ON TabBuoCat(Codice);

CREATE TABLE TabTipiPac (
  Codice INTEGER NOT NULL,
  Descrizione TEXT(18) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabTipiPac_primaria ON TabTipiPac(Codice);

CREATE TABLE TabCliRelazioni (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabCliRelazioni_primaria ON TabCliRelazioni(Codice);

CREATE TABLE TabCliRiconoscimenti (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabCliRiconoscimenti_primaria ON TabCliRiconoscimenti(Codice);

CREATE TABLE TabCliReferenze (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabCliReferenze_primaria ON TabCliReferenze(Codice);

CREATE TABLE TabCliAttivita (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabCliAttivita_primaria ON TabCliAttivita(Codice);

CREATE TABLE TabProvincie (
  Codice TEXT(3) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(35) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabProvincie_primaria ON TabProvincie(Codice);

CREATE TABLE TabModalita (
  Codice TEXT(2) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabModalita_primaria ON TabModalita(Codice);

CREATE TABLE LOCALITA (
  LocLocalita TEXT(50) COLLATE NOCASE NOT NULL,
  LocCAP TEXT(5) COLLATE NOCASE NOT NULL,
  LocRegione TEXT(3) COLLATE NOCASE NOT NULL,
  LocProvincia TEXT(2) COLLATE NOCASE NOT NULL,
  LocPrefisso TEXT(5) COLLATE NOCASE
);
CREATE UNIQUE INDEX LOCALITA_primaria ON LOCALITA(LocLocalita, LocCAP);

CREATE TABLE TabTipoEC (
  Codice TEXT(30) COLLATE NOCASE,
  Categoria TEXT(40) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabTipoEC_primaria ON TabTipoEC(Codice, Categoria);

-- Personalisation limits.
CREATE TABLE PersPortafoglio (
  PpCliente INTEGER,
  PpMandato TEXT(21) COLLATE NOCASE,
  PpPercPrfMin REAL,
  PpPercPrfMax REAL,
  PpPercAlcMin REAL,
  PpPercAlcMax REAL,
  PpPercRendim REAL,
  PpPercVarian REAL,
  PpPercVarInf REAL,
  PpPercVarSup REAL,
  PpData REAL,
  PpAdeguaMin REAL,
  PpAdeguaMax REAL,
  PpOut TEXT(1) COLLATE NOCASE,
  PpAdegua REAL
);
CREATE UNIQUE INDEX PersPortafoglio_primaria ON PersPortafoglio(PpCliente, PpMandato);

-- Column order is fixed: saved to and restored from BkPerformance by position.
CREATE TABLE Performance (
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
CREATE UNIQUE INDEX Performance_primaria ON Performance(PfCodice);

-- Layouts, colours, reports.
CREATE TABLE Layout (
  LyElenco TEXT(20) COLLATE NOCASE,
  LyNome TEXT(30) COLLATE NOCASE,
  LyCampi TEXT(255) COLLATE NOCASE,
  Lycolfix INTEGER
);
CREATE UNIQUE INDEX Layout_primaria ON Layout(LyElenco, LyNome);

-- Grid column widths: the key, then the width of grid column i in field i + 1.
CREATE TABLE LayOutCol (
  LcChiave TEXT(20) COLLATE NOCASE NOT NULL,
  Col0 INTEGER, Col1 INTEGER, Col2 INTEGER, Col3 INTEGER, Col4 INTEGER, Col5 INTEGER, Col6 INTEGER,
  Col7 INTEGER, Col8 INTEGER, Col9 INTEGER, Col10 INTEGER, Col11 INTEGER, Col12 INTEGER, Col13 INTEGER,
  Col14 INTEGER, Col15 INTEGER, Col16 INTEGER, Col17 INTEGER, Col18 INTEGER, Col19 INTEGER, Col20 INTEGER,
  Col21 INTEGER, Col22 INTEGER, Col23 INTEGER, Col24 INTEGER, Col25 INTEGER, Col26 INTEGER, Col27 INTEGER,
  Col28 INTEGER, Col29 INTEGER, Col30 INTEGER, Col31 INTEGER, Col32 INTEGER, Col33 INTEGER, Col34 INTEGER,
  Col35 INTEGER, Col36 INTEGER, Col37 INTEGER, Col38 INTEGER, Col39 INTEGER, Col40 INTEGER, Col41 INTEGER,
  Col42 INTEGER, Col43 INTEGER, Col44 INTEGER, Col45 INTEGER, Col46 INTEGER, Col47 INTEGER, Col48 INTEGER,
  Col49 INTEGER, Col50 INTEGER, Col51 INTEGER, Col52 INTEGER, Col53 INTEGER, Col54 INTEGER, Col55 INTEGER,
  Col56 INTEGER, Col57 INTEGER, Col58 INTEGER, Col59 INTEGER, Col60 INTEGER, Col61 INTEGER, Col62 INTEGER,
  Col63 INTEGER, Col64 INTEGER, Col65 INTEGER, Col66 INTEGER, Col67 INTEGER, Col68 INTEGER, Col69 INTEGER,
  Col70 INTEGER, Col71 INTEGER, Col72 INTEGER, Col73 INTEGER, Col74 INTEGER, Col75 INTEGER, Col76 INTEGER,
  Col77 INTEGER, Col78 INTEGER, Col79 INTEGER, Col80 INTEGER, Col81 INTEGER, Col82 INTEGER, Col83 INTEGER,
  Col84 INTEGER, Col85 INTEGER, Col86 INTEGER, Col87 INTEGER, Col88 INTEGER, Col89 INTEGER, Col90 INTEGER,
  Col91 INTEGER, Col92 INTEGER, Col93 INTEGER, Col94 INTEGER, Col95 INTEGER, Col96 INTEGER, Col97 INTEGER,
  Col98 INTEGER, Col99 INTEGER, Col100 INTEGER, Col101 INTEGER, Col102 INTEGER, Col103 INTEGER,
  Col104 INTEGER, Col105 INTEGER, Col106 INTEGER, Col107 INTEGER, Col108 INTEGER, Col109 INTEGER,
  Col110 INTEGER, Col111 INTEGER, Col112 INTEGER, Col113 INTEGER, Col114 INTEGER, Col115 INTEGER,
  Col116 INTEGER, Col117 INTEGER, Col118 INTEGER, Col119 INTEGER, Col120 INTEGER, Col121 INTEGER,
  Col122 INTEGER, Col123 INTEGER, Col124 INTEGER, Col125 INTEGER, Col126 INTEGER
);
CREATE UNIQUE INDEX LayOutCol_primaria ON LayOutCol(LcChiave);

CREATE TABLE Colori (
  ColInd INTEGER NOT NULL,
  ColRgb INTEGER
);
CREATE UNIQUE INDEX Colori_primaria ON Colori(ColInd);

CREATE TABLE Moduli (
  MdKey TEXT(20) COLLATE NOCASE NOT NULL,
  MdFile TEXT(64) COLLATE NOCASE
);
CREATE UNIQUE INDEX Moduli_primaria ON Moduli(MdKey);

-- Pension funds.
CREATE TABLE FondiPensione (
  FpMandato TEXT(21) COLLATE NOCASE NOT NULL,
  FpImporto1 REAL,
  FpImporto2 REAL,
  FpImporto3 REAL,
  FpImporto4 REAL,
  FpImporto5 REAL,
  FpImporto6 REAL,
  FpImporto7 REAL,
  FpImporto8 REAL
);
CREATE UNIQUE INDEX FondiPensione_primaria ON FondiPensione(FpMandato);

CREATE TABLE Percorsi (
  Codice TEXT(20) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX Percorsi_primaria ON Percorsi(Codice);

-- Visit pairing, groups, appointment support.
CREATE TABLE AbbVisite (
  Abbinamento INTEGER,
  AbbCliente INTEGER NOT NULL
);
CREATE UNIQUE INDEX AbbVisite_primaria ON AbbVisite(AbbCliente);
CREATE INDEX AbbVisite_abbinati ON AbbVisite(Abbinamento);

CREATE TABLE Squadre (
  Squadra INTEGER,
  Cliente INTEGER NOT NULL
);
CREATE UNIQUE INDEX Squadre_primaria ON Squadre(Cliente);

CREATE TABLE TabEspApp (
  Codice TEXT(30) COLLATE NOCASE NOT NULL,
  Colonne TEXT(17) COLLATE NOCASE,
  Quali TEXT(4) COLLATE NOCASE
);
CREATE UNIQUE INDEX TabEspApp_primaria ON TabEspApp(Codice);

CREATE TABLE tabStatiApp (
  Codice TEXT(1) COLLATE NOCASE NOT NULL,
  Descrizione TEXT(30) COLLATE NOCASE,
  Colore INTEGER,
  Tipo TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tabStatiApp_primaria ON tabStatiApp(Codice);

-- Tables written by a companion program and only read here.
CREATE TABLE Distinte04 (
  dstCliente INTEGER,
  dstData INTEGER,
  dstCausale TEXT(5) COLLATE NOCASE,
  dstImporto REAL,
  dstMoneta TEXT(3) COLLATE NOCASE
);
CREATE INDEX Distinte04_PerCliente ON Distinte04(dstCliente, dstData);

CREATE TABLE DistCausali (
  Codice TEXT(5) COLLATE NOCASE NOT NULL,
  Segno TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX DistCausali_primaria ON DistCausali(Codice);

CREATE TABLE TabRurivev (
  Codice TEXT(15) COLLATE NOCASE
);

CREATE TABLE TabRurivevC (
  Codice TEXT(5) COLLATE NOCASE
);

-- Attached for the companion programs; this program reads nothing from them, so each holds only
-- its key.
CREATE TABLE DistBanche (
  Codice TEXT(10) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX DistBanche_primaria ON DistBanche(Codice);

CREATE TABLE Distinte (
  Codice INTEGER NOT NULL
);
CREATE UNIQUE INDEX Distinte_primaria ON Distinte(Codice);

CREATE TABLE ParamImp (
  Codice TEXT(10) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX ParamImp_primaria ON ParamImp(Codice);

CREATE TABLE RelProd (
  Codice TEXT(15) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX RelProd_primaria ON RelProd(Codice);

CREATE TABLE Societa (
  Codice TEXT(10) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX Societa_primaria ON Societa(Codice);

CREATE TABLE Documenti (
  Codice INTEGER NOT NULL
);
CREATE UNIQUE INDEX Documenti_primaria ON Documenti(Codice);

CREATE TABLE DocumentiCli (
  Codice INTEGER NOT NULL
);
CREATE UNIQUE INDEX DocumentiCli_primaria ON DocumentiCli(Codice);

CREATE TABLE ClientiMM (
  CliCodice INTEGER NOT NULL
);
CREATE UNIQUE INDEX ClientiMM_primaria ON ClientiMM(CliCodice);

-- The documents folders the book has used (the client sheets' and cards'), each with the name of
-- the mark file the folder itself holds: a folder at that path without it is not the book's.
CREATE TABLE SegniCartelle (
  ScCartella TEXT(255) COLLATE NOCASE NOT NULL,
  ScSegno TEXT(64) COLLATE NOCASE NOT NULL
);
CREATE UNIQUE INDEX SegniCartelle_primaria ON SegniCartelle(ScCartella);

-- Rows every operational database ships with.

INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES
  ('F', 'FONDO', 0, 10),
  ('T', 'TITOLI', 1, 6),
  ('P', 'PENSIONI', 2, 1),
  ('R', 'VUDUDODI', 3, 7),
  ('C', 'CONTI CORRENTE', 4, 4),
  ('S', 'SICAV', 5, 5),
  ('Z', 'POLIZZE', 0, 2),
  ('X', 'RISORSE ESTERNE', 0, 3);

INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES
  ('0', 'DA ESCLUDERE', '0'),
  ('1', 'Redd.Fisso: Breve', '1'),
  ('2', 'Redd.Fisso: Medio', '1'),
  ('3', 'Redd.Fisso: Lungo', '1'),
  ('4', 'Redd.Var.: G.P.F.', '2'),
  ('5', 'Redd.Var.: Azionario', '2'),
  ('6', 'Redd.Var.: G.P.M.', '2'),
  ('7', 'Polizze', '3'),
  ('8', 'Fondi Pensione', '3'),
  ('9', 'Ripartito', '9');

-- Every mandate carries plan "00"; joins on it find nothing without this row.
INSERT INTO TabModalita (Codice, Descrizione) VALUES ('00', 'UNICA SOLUZIONE');

-- The synthetic-row causals of the valuation, the copy causal 001, and a standard set whose
-- codes the starter settings name as total liquidation (004) and periodic withdrawal (006). The
-- accrued coupon (RTT) is of type X: no cash flow, its units valued into the balance.
INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) VALUES
  ('001', 'VERSAMENTO INIZIALE', '+', 'N', 'V', 1),
  ('002', 'VERSAMENTO SUCCESSIVO', '+', 'N', 'V', 2),
  ('003', 'VERSAMENTO AGGIUNTIVO', '+', 'N', 'V', 3),
  ('004', 'LIQUIDAZIONE TOTALE', '-', 'S', 'P', 12),
  ('005', 'LIQUIDAZIONE PARZIALE', '-', 'S', 'P', 11),
  ('006', 'PRELIEVO PERIODICO', '-', 'N', 'P', 13),
  ('007', 'TRASFERIMENTO IN ENTRATA', '+', 'N', 'T', 0),
  ('008', 'TRASFERIMENTO IN USCITA', '-', 'N', 'T', 0),
  ('009', 'SWITCH IN ENTRATA', '+', 'N', 'S', 0),
  ('010', 'SWITCH IN USCITA', '-', 'N', 'S', 0),
  ('011', 'REINVESTIMENTO CEDOLA', '+', 'N', 'R', 0),
  ('012', 'PLUSVALENZA', '+', 'N', 'X', 21),
  ('013', 'MINUSVALENZA', '-', 'N', 'X', 21),
  ('SI+', 'SALDO INIZIALE', '+', 'N', 'V', 4),
  ('SI-', 'SALDO INIZIALE NEGATIVO', '-', 'N', 'P', 14),
  ('PM+', 'PLUSVALENZA DI PERIODO', '+', 'N', 'X', 21),
  ('PM-', 'MINUSVALENZA DI PERIODO', '-', 'N', 'X', 21),
  ('RTT', 'RATEO CEDOLA', '+', 'N', 'X', 0);

-- Appointment states: A is the default, C closes, # holds an appointment being moved.
INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES
  ('#', 'IN SPOSTAMENTO', 12632256, ' '),
  ('A', 'DA FARE', 0, 'A'),
  ('C', 'CHIUSO', 32768, 'C'),
  ('S', 'SOSPESO', 33023, 'S');

-- Currencies. Euro-area currencies carry their fixed conversion rate from 01/01/1999 (day 36161).
INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb) VALUES
  ('EUR', 'EURO', 'EU', '   ', 'S', 0),
  ('LIT', 'LIRA ITALIANA', 'IT', '086', 'S', 0),
  ('ATS', 'SCELLINO AUSTRIA', 'AT', '038', 'S', 0),
  ('BEF', 'FRANCO BELGA', 'BE', '009', 'S', 0),
  ('DEM', 'MARCO TEDESCO', 'DE', '004', 'S', 0),
  ('ESP', 'PESETA SPAGNOLA', 'ES', '011', 'S', 0),
  ('FIM', 'MARCO FINLANDESE', 'FI', '032', 'S', 0),
  ('FRF', 'FRANCO FRANCESE', 'FR', '001', 'S', 0),
  ('IEP', 'STERLINA IRLANDA', 'IE', '007', 'S', 0),
  ('LUF', 'FRANCO LUSSEMB.', 'LU', '018', 'S', 0),
  ('NLG', 'FIORINO OLANDESE', 'NL', '003', 'S', 0),
  ('PTE', 'ESCUDO PORTOGHESE', 'PT', '010', 'S', 0),
  ('USD', 'DOLLARO USA', 'US', '400', 'N', 1),
  ('CHF', 'FRANCO SVIZZERO', 'CH', '036', 'N', 2),
  ('GBP', 'STERLINA INGLESE', 'GB', '006', 'N', 3);

INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES
  ('LIT', 36161, 1936.27),
  ('ATS', 36161, 13.7603),
  ('BEF', 36161, 40.3399),
  ('DEM', 36161, 1.95583),
  ('ESP', 36161, 166.386),
  ('FIM', 36161, 5.94573),
  ('FRF', 36161, 6.55957),
  ('IEP', 36161, 0.787564),
  ('LUF', 36161, 40.3399),
  ('NLG', 36161, 2.20371),
  ('PTE', 36161, 200.482);

-- Placement of products in the balance-sheet export, as a newly made table starts.
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES
  ('0084', 8, 26), ('0083', 9, 26), ('0082', 10, 26), ('0072', 11, 26), ('0073', 12, 26),
  ('0071', 13, 26), ('0079', 14, 26), ('0074', 15, 26), ('0067', 18, 26), ('0069', 19, 26),
  ('0068', 20, 26), ('0034', 21, 26), ('0078', 22, 26), ('0064', 25, 26), ('0035', 26, 26),
  ('0037', 29, 26), ('0066', 30, 26), ('0077', 31, 26), ('0033', 33, 26), ('0076', 34, 26),
  ('0063', 36, 26), ('0087', 37, 26), ('0085', 38, 26), ('0038', 40, 26), ('0039', 41, 26),
  ('0086', 42, 26), ('0036', 43, 26), ('0032', 45, 26), ('0031', 46, 26), ('0029', 47, 26),
  ('0030', 48, 26), ('0040', 50, 26), ('0041', 51, 26), ('0042', 52, 26), ('0043', 53, 26);

INSERT INTO TabProvincie (Codice, Descrizione) VALUES
  ('AG', 'AGRIGENTO'), ('AL', 'ALESSANDRIA'), ('AN', 'ANCONA'), ('AO', 'AOSTA'),
  ('AP', 'ASCOLI PICENO'), ('AQ', 'L''AQUILA'), ('AR', 'AREZZO'), ('AT', 'ASTI'),
  ('AV', 'AVELLINO'), ('BA', 'BARI'), ('BG', 'BERGAMO'), ('BI', 'BIELLA'), ('BL', 'BELLUNO'),
  ('BN', 'BENEVENTO'), ('BO', 'BOLOGNA'), ('BR', 'BRINDISI'), ('BS', 'BRESCIA'),
  ('BT', 'BARLETTA-ANDRIA-TRANI'), ('BZ', 'BOLZANO'), ('CA', 'CAGLIARI'), ('CB', 'CAMPOBASSO'),
  ('CE', 'CASERTA'), ('CH', 'CHIETI'), ('CL', 'CALTANISSETTA'), ('CN', 'CUNEO'), ('CO', 'COMO'),
  ('CR', 'CREMONA'), ('CS', 'COSENZA'), ('CT', 'CATANIA'), ('CZ', 'CATANZARO'), ('EN', 'ENNA'),
  ('FC', 'FORLI''-CESENA'), ('FE', 'FERRARA'), ('FG', 'FOGGIA'), ('FI', 'FIRENZE'), ('FM', 'FERMO'),
  ('FR', 'FROSINONE'), ('GE', 'GENOVA'), ('GO', 'GORIZIA'), ('GR', 'GROSSETO'), ('IM', 'IMPERIA'),
  ('IS', 'ISERNIA'), ('KR', 'CROTONE'), ('LC', 'LECCO'), ('LE', 'LECCE'), ('LI', 'LIVORNO'),
  ('LO', 'LODI'), ('LT', 'LATINA'), ('LU', 'LUCCA'), ('MB', 'MONZA E BRIANZA'), ('MC', 'MACERATA'),
  ('ME', 'MESSINA'), ('MI', 'MILANO'), ('MN', 'MANTOVA'), ('MO', 'MODENA'), ('MS', 'MASSA-CARRARA'),
  ('MT', 'MATERA'), ('NA', 'NAPOLI'), ('NO', 'NOVARA'), ('NU', 'NUORO'), ('OR', 'ORISTANO'),
  ('PA', 'PALERMO'), ('PC', 'PIACENZA'), ('PD', 'PADOVA'), ('PE', 'PESCARA'), ('PG', 'PERUGIA'),
  ('PI', 'PISA'), ('PN', 'PORDENONE'), ('PO', 'PRATO'), ('PR', 'PARMA'), ('PT', 'PISTOIA'),
  ('PU', 'PESARO E URBINO'), ('PV', 'PAVIA'), ('PZ', 'POTENZA'), ('RA', 'RAVENNA'),
  ('RC', 'REGGIO CALABRIA'), ('RE', 'REGGIO EMILIA'), ('RG', 'RAGUSA'), ('RI', 'RIETI'),
  ('RM', 'ROMA'), ('RN', 'RIMINI'), ('RO', 'ROVIGO'), ('SA', 'SALERNO'), ('SI', 'SIENA'),
  ('SO', 'SONDRIO'), ('SP', 'LA SPEZIA'), ('SR', 'SIRACUSA'), ('SS', 'SASSARI'), ('SU', 'SUD SARDEGNA'),
  ('SV', 'SAVONA'), ('TA', 'TARANTO'), ('TE', 'TERAMO'), ('TN', 'TRENTO'), ('TO', 'TORINO'),
  ('TP', 'TRAPANI'), ('TR', 'TERNI'), ('TS', 'TRIESTE'), ('TV', 'TREVISO'), ('UD', 'UDINE'),
  ('VA', 'VARESE'), ('VB', 'VERBANO-CUSIO-OSSOLA'), ('VC', 'VERCELLI'), ('VE', 'VENEZIA'),
  ('VI', 'VICENZA'), ('VR', 'VERONA'), ('VT', 'VITERBO'), ('VV', 'VIBO VALENTIA'), ('EE', 'ESTERO');

-- A starting set of localities (the regional chief towns); an installation loads its full list.
INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso) VALUES
  ('ANCONA', '60121', 'MAR', 'AN', '071'),
  ('AOSTA', '11100', 'VAL', 'AO', '0165'),
  ('BARI', '70121', 'PUG', 'BA', '080'),
  ('BOLOGNA', '40121', 'EMI', 'BO', '051'),
  ('CAGLIARI', '09121', 'SAR', 'CA', '070'),
  ('CAMPOBASSO', '86100', 'MOL', 'CB', '0874'),
  ('CATANZARO', '88100', 'CAL', 'CZ', '0961'),
  ('FIRENZE', '50121', 'TOS', 'FI', '055'),
  ('GENOVA', '16121', 'LIG', 'GE', '010'),
  ('L''AQUILA', '67100', 'ABR', 'AQ', '0862'),
  ('MILANO', '20121', 'LOM', 'MI', '02'),
  ('NAPOLI', '80121', 'CAM', 'NA', '081'),
  ('PALERMO', '90121', 'SIC', 'PA', '091'),
  ('PERUGIA', '06121', 'UMB', 'PG', '075'),
  ('POTENZA', '85100', 'BAS', 'PZ', '0971'),
  ('ROMA', '00118', 'LAZ', 'RM', '06'),
  ('TORINO', '10121', 'PIE', 'TO', '011'),
  ('TRENTO', '38121', 'TRE', 'TN', '0461'),
  ('TRIESTE', '34121', 'FRI', 'TS', '040'),
  ('VENEZIA', '30121', 'VEN', 'VE', '041');
