-- Price-index database (IndiciDV.mdb), one file shared by every operator of the base folder.
-- A row dated day 2 (01/01/1900) holds a product's display position, a row dated day 109574
-- (31/12/2199) its manual current price; every other row is a dated price.
CREATE TABLE Indici (
  IndProdotto TEXT(15) COLLATE NOCASE NOT NULL,
  IndData REAL NOT NULL,
  IndValore REAL,
  IndMoneta TEXT(3) COLLATE NOCASE,
  IndValoreMon REAL
);
CREATE UNIQUE INDEX Indici_primaria ON Indici(IndProdotto, IndData);
CREATE INDEX Indici_perdata ON Indici(IndData, IndProdotto);
