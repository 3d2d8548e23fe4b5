-- The web shop's own database: the tables and columns this program reads and
-- writes (the shop itself may keep more). Load into an empty database created
-- with utf8mb4 / utf8mb4_swedish_ci:
--   mariadb vardolin_webshop < sql/webshop.sql
--
-- Value forms: flags are 'j'/'n'; prices and weights are decimals written with
-- a dot; the web order's `dato` is seconds since 1970-01-01 (UTC).

SET NAMES utf8mb4;
SET sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';

-- Web orders. The program lists those not yet taken over (overfort 'n') and not
-- removed (slettet 'n'), with the newer shop only those whose delivery post
-- code lies in the range of setup.
CREATE TABLE `ordre` (
  `ordrenr` INT NOT NULL AUTO_INCREMENT,
  `tlf` VARCHAR(30),
  `navn` VARCHAR(150),
  `att` VARCHAR(150),
  `adresse` VARCHAR(150),
  `postnr` VARCHAR(10),
  `city` VARCHAR(100),
  `email` VARCHAR(150),
  `ean` VARCHAR(20),
  `rekvisition` VARCHAR(50),
  `tlf_lev` VARCHAR(30),
  `navn_lev` VARCHAR(150),
  `adresse_lev` VARCHAR(150),
  `postnr_lev` VARCHAR(10),
  `city_lev` VARCHAR(100),
  `levering` CHAR(1) NOT NULL DEFAULT 'n',
  `dato` BIGINT,
  `brugsdato` DATE,
  `levdato` DATE,
  `returdato` DATE,
  `samletpris` DECIMAL(12,2),
  `besked` TEXT,
  `godkendt` CHAR(1) NOT NULL DEFAULT 'n',
  `overfort` CHAR(1) NOT NULL DEFAULT 'n',
  `slettet` CHAR(1) NOT NULL DEFAULT 'n',
  PRIMARY KEY (`ordrenr`),
  KEY `ordre_waiting` (`overfort`, `slettet`, `postnr_lev`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci;

-- Lines of web orders. varetype is the main database's line type (3 fee,
-- 10 group heading); gruppe the item group's number.
CREATE TABLE `bestilt` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `ordrenr` INT,
  `linienr` INT,
  `varenr` VARCHAR(50),
  `varenavn` VARCHAR(250),
  `stk` INT,
  `varepris` DECIMAL(12,2),
  `varetype` INT,
  `gruppe` VARCHAR(50),
  `kundeid` VARCHAR(50),
  `tilbud` VARCHAR(5),
  PRIMARY KEY (`ID`),
  KEY `bestilt_ordre` (`ordrenr`, `linienr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci;

-- Products shown in the shop, one per item (varenr = the item number).
-- kat is a category's gr_id; stort_billede 'ja'/'nej'; skaf '0' to '3'.
CREATE TABLE `produkter` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `varenr` VARCHAR(50),
  `varenavn` VARCHAR(250),
  `korttekst` VARCHAR(250),
  `varebeskrivelse` MEDIUMTEXT,
  `pris` DECIMAL(12,2),
  `gruppe` VARCHAR(50),
  `kat` VARCHAR(20),
  `subkat1` VARCHAR(20),
  `subkat2` VARCHAR(20),
  `subkat3` VARCHAR(20),
  `subkat4` VARCHAR(20),
  `bonus_id` INT,
  `billede` VARCHAR(250),
  `gram` DECIMAL(12,3),
  `lager` INT,
  `skaf` VARCHAR(1),
  `enhed` VARCHAR(20),
  `stort_billede` VARCHAR(3),
  `vis_vare` CHAR(1) NOT NULL DEFAULT 'j',
  `refnr1` VARCHAR(50),
  `sortnr` INT,
  PRIMARY KEY (`ID`),
  KEY `produkter_varenr` (`varenr`),
  KEY `produkter_kat` (`kat`, `sortnr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci;

-- Categories in two levels: under_gr 0 for a main category (a menu entry),
-- else its main category's gr_id, 99999999 for none.
CREATE TABLE `produktkategorier` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `gr_id` INT,
  `katnavn` VARCHAR(150),
  `gruppe_tekst` TEXT,
  `vis_menu` CHAR(1) NOT NULL DEFAULT 'j',
  `under_gr` INT,
  `under_gr2` INT,
  `menubillede` VARCHAR(250),
  `sortnr` INT,
  PRIMARY KEY (`ID`),
  KEY `produktkategorier_gr_id` (`gr_id`),
  KEY `produktkategorier_under_gr` (`under_gr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci;

-- The shop's settings and page texts: one row. The first five are HTML.
CREATE TABLE `setup_shoppen` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `menu6` MEDIUMTEXT,
  `nyheder` MEDIUMTEXT,
  `forside_tekst` MEDIUMTEXT,
  `omos` MEDIUMTEXT,
  `betingelser` MEDIUMTEXT,
  `ordretekst` TEXT,
  `ordreb_bund` VARCHAR(250),
  `godkendt_tekst` VARCHAR(250),
  `bundtekst` VARCHAR(250),
  `mail_Subject` VARCHAR(250),
  `paging` INT,
  `vis_lev_tid` VARCHAR(50),
  `vare_levering` VARCHAR(50),
  `lev_tid` VARCHAR(10),
  `master_rabat` VARCHAR(10),
  `bonus_id` INT,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci;

INSERT INTO `setup_shoppen` (`menu6`, `nyheder`, `forside_tekst`, `omos`, `betingelser`,
  `ordretekst`, `ordreb_bund`, `godkendt_tekst`, `bundtekst`, `mail_Subject`,
  `paging`, `vis_lev_tid`, `vare_levering`, `lev_tid`, `master_rabat`, `bonus_id`)
VALUES ('', '', '', '', '',
  '', '', '', '', 'Ordre fra webshoppen',
  20, '', '', '3', '0', 0);
