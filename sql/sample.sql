-- Vardolin sample data: a small party-rental business in East Jutland.
-- Load into a database made from sql/main.sql (scripts/run --sample does so):
--   mariadb vardolin < sql/sample.sql
-- Prices are texts with a decimal comma, for price lists 1 to 5. Tableware,
-- cutlery, glasses and linen name their washing item in refnr1, so an order's
-- washing lines follow the quantities rented. The forecast is left empty: the
-- first start offers to build it.

SET NAMES utf8mb4;

UPDATE `setup` SET
  `navn` = 'Fest & Telt Udlejning ApS',
  `email` = 'ordre@festogtelt.dk',
  `opvask` = '90-100',
  `afhent` = 'Afhentes på lageret, Industrivej 12, 8260 Viby J, hverdage kl. 8-16.',
  `levcus` = 'Levering og afhentning aftales med chaufføren',
  -- The subject and text of each mailed document; the PDF rides along.
  `email_ord_em` = 'Ordrebekræftelse fra Fest & Telt Udlejning ApS',
  `email_ord` = 'Kære kunde

Tak for din bestilling. Vedhæftet er ordrebekræftelsen. Se venligst datoer, antal og leveringsadresse igennem, og ring på 86 14 22 00 eller skriv til ordre@festogtelt.dk, hvis noget skal rettes.

Med venlig hilsen
Fest & Telt Udlejning ApS',
  `email_fak_em` = 'Faktura fra Fest & Telt Udlejning ApS',
  `email_fak` = 'Kære kunde

Tak fordi du lejede hos os. Vedhæftet er fakturaen. Betalingsfrist og kontonummer står på fakturaen; skriv venligst fakturanummeret ved betalingen.

Med venlig hilsen
Fest & Telt Udlejning ApS',
  `email_til_em` = 'Tilbud fra Fest & Telt Udlejning ApS',
  `email_til` = 'Kære kunde

Tak for din forespørgsel. Vedhæftet er vores tilbud. Ring på 86 14 22 00 eller svar på denne mail, hvis du vil bestille eller har spørgsmål.

Med venlig hilsen
Fest & Telt Udlejning ApS',
  `email_kre_em` = 'Kreditnota fra Fest & Telt Udlejning ApS',
  `email_kre` = 'Kære kunde

Vedhæftet er en kreditnota. Beløbet modregnes i din næste betaling eller betales tilbage efter aftale.

Med venlig hilsen
Fest & Telt Udlejning ApS',
  `email_fol_em` = 'Følgeseddel fra Fest & Telt Udlejning ApS',
  `email_fol` = 'Kære kunde

Vedhæftet er følgesedlen til din leje. Tjek venligst varerne ved modtagelsen.

Med venlig hilsen
Fest & Telt Udlejning ApS',
  `ordreanled` = '0',
  `fakanled` = '0',
  `tilbudanled` = '0',
  `kredanled` = '0',
  `folanled` = 0;

INSERT INTO `gruppe` (`nr`, `navn`, `plasnr`) VALUES
  ('10', 'Porcelæn', 1),
  ('20', 'Bestik', 2),
  ('30', 'Glas', 3),
  ('40', 'Duge og linned', 4),
  ('50', 'Stole', 5),
  ('60', 'Borde', 6),
  ('70', 'Telte og opsætning', 7),
  ('90', 'Opvask og vask', 9),
  ('95', 'Gebyrer', 10);

INSERT INTO `lev` (`levnr`, `navn`, `Adresse`, `postnr`, `postby`, `tlf`, `email`) VALUES
  ('1', 'Nordisk Catering Engros A/S', 'Grenåvej 150', '8240', 'Risskov', '86 17 20 00', 'salg@nce.dk'),
  ('2', 'Jysk Teltudstyr ApS', 'Skanderborgvej 233', '8260', 'Viby J', '86 28 44 10', 'info@jyskteltudstyr.dk');

-- varetype: 0 rental, 1 sale, 2 service, 3 fee (every new order gets the fee lines).
INSERT INTO `vare` (`vnr`, `vnavn`, `antal`, `gruppe`, `varetype`,
  `price1`, `price2`, `price3`, `price4`, `price5`, `indpris`, `erstat`, `moms`, `norabat`,
  `refnr1`, `levnr`, `varelok`, `plasnr`, `unit`, `slettet`, `webvis`, `foto`, `stort_billede`,
  `otekstshow`, `ftekstshow`) VALUES
  ('10-100', 'Middagstallerken Ø27 cm', 800, '10', 0, '3,50', '3,00', '2,75', '3,25', '2,50', '18,00', '45,00', '25', '0', '90-100', 'Nordisk Catering Engros A/S', 'Reol A1', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('10-110', 'Frokosttallerken Ø22 cm', 600, '10', 0, '3,00', '2,60', '2,40', '2,80', '2,20', '14,00', '35,00', '25', '0', '90-100', 'Nordisk Catering Engros A/S', 'Reol A1', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('10-120', 'Dyb tallerken Ø23 cm', 400, '10', 0, '3,25', '2,80', '2,60', '3,00', '2,40', '16,00', '40,00', '25', '0', '90-100', 'Nordisk Catering Engros A/S', 'Reol A2', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('10-130', 'Kaffekop med underkop', 500, '10', 0, '4,00', '3,50', '3,20', '3,75', '3,00', '22,00', '55,00', '25', '0', '90-100', 'Nordisk Catering Engros A/S', 'Reol A3', 4, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('20-100', 'Middagskniv', 900, '20', 0, '2,00', '1,75', '1,60', '1,90', '1,50', '9,00', '25,00', '25', '0', '90-200', 'Nordisk Catering Engros A/S', 'Reol B1', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('20-110', 'Middagsgaffel', 900, '20', 0, '2,00', '1,75', '1,60', '1,90', '1,50', '9,00', '25,00', '25', '0', '90-200', 'Nordisk Catering Engros A/S', 'Reol B1', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('20-120', 'Dessertske', 700, '20', 0, '1,75', '1,50', '1,40', '1,60', '1,25', '7,00', '20,00', '25', '0', '90-200', 'Nordisk Catering Engros A/S', 'Reol B2', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('20-130', 'Kaffeske', 600, '20', 0, '1,50', '1,25', '1,20', '1,40', '1,00', '6,00', '18,00', '25', '0', '90-200', 'Nordisk Catering Engros A/S', 'Reol B2', 4, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('30-100', 'Rødvinsglas 35 cl', 700, '30', 0, '3,00', '2,60', '2,40', '2,80', '2,20', '12,00', '35,00', '25', '0', '90-300', 'Nordisk Catering Engros A/S', 'Reol C1', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('30-110', 'Hvidvinsglas 25 cl', 700, '30', 0, '3,00', '2,60', '2,40', '2,80', '2,20', '11,00', '32,00', '25', '0', '90-300', 'Nordisk Catering Engros A/S', 'Reol C1', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('30-120', 'Champagneglas', 500, '30', 0, '3,50', '3,00', '2,80', '3,25', '2,60', '13,00', '38,00', '25', '0', '90-300', 'Nordisk Catering Engros A/S', 'Reol C2', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('30-130', 'Vandglas 30 cl', 800, '30', 0, '2,25', '2,00', '1,80', '2,10', '1,60', '8,00', '22,00', '25', '0', '90-300', 'Nordisk Catering Engros A/S', 'Reol C3', 4, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('40-100', 'Hvid damaskdug 140x250 cm', 150, '40', 0, '45,00', '40,00', '38,00', '42,00', '35,00', '180,00', '350,00', '25', '0', '90-400', 'Nordisk Catering Engros A/S', 'Reol D1', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('40-110', 'Stofserviet hvid 50x50 cm', 800, '40', 0, '6,00', '5,25', '5,00', '5,50', '4,50', '15,00', '40,00', '25', '0', '90-500', 'Nordisk Catering Engros A/S', 'Reol D2', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('40-200', 'Papirservietter 3-lag, 50 stk.', 200, '40', 1, '35,00', '32,00', '30,00', '33,00', '28,00', '14,00', '', '25', '1', '', 'Nordisk Catering Engros A/S', 'Reol D3', 3, 'Ks.', '0', '1', '0', 'nej', '0', '0'),
  ('50-100', 'Klapstol hvid', 400, '50', 0, '12,00', '10,00', '9,00', '11,00', '8,00', '120,00', '300,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 1', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('50-110', 'Polstret banketstol', 250, '50', 0, '22,00', '19,00', '17,50', '20,00', '15,00', '350,00', '750,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 1', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('50-120', 'Barstol sort', 60, '50', 0, '35,00', '30,00', '28,00', '32,00', '25,00', '400,00', '900,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 1', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('60-100', 'Banketbord 80x180 cm', 80, '60', 0, '55,00', '48,00', '45,00', '50,00', '40,00', '650,00', '1.500,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 2', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('60-110', 'Rundt bord Ø150 cm (8 pers.)', 40, '60', 0, '85,00', '75,00', '70,00', '80,00', '65,00', '900,00', '2.000,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 2', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('60-120', 'Ståbord Ø80 cm', 30, '60', 0, '65,00', '55,00', '52,00', '60,00', '48,00', '700,00', '1.600,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 2', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('70-100', 'Partytelt 6x12 m (60 pers.)', 4, '70', 0, '3.200,00', '2.900,00', '2.750,00', '3.000,00', '2.500,00', '28.000,00', '45.000,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 3', 1, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('70-110', 'Partytelt 4x8 m (30 pers.)', 6, '70', 0, '1.800,00', '1.600,00', '1.500,00', '1.700,00', '1.400,00', '14.000,00', '24.000,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 3', 2, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('70-120', 'Terrassevarmer med gas', 12, '70', 0, '350,00', '300,00', '280,00', '325,00', '250,00', '2.400,00', '4.500,00', '25', '0', '', 'Jysk Teltudstyr ApS', 'Hal 3', 3, 'Stk.', '0', '1', '0', 'nej', '0', '0'),
  ('70-900', 'Opsætning og nedtagning af telt', 0, '70', 2, '1.500,00', '1.350,00', '1.250,00', '1.400,00', '1.200,00', '', '', '25', '1', '', '', '', 9, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('90-100', 'Opvask af porcelæn', 0, '90', 2, '1,25', '1,10', '1,00', '1,20', '0,90', '', '', '25', '0', '', '', '', 1, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('90-200', 'Opvask af bestik', 0, '90', 2, '0,75', '0,65', '0,60', '0,70', '0,50', '', '', '25', '0', '', '', '', 2, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('90-300', 'Opvask af glas', 0, '90', 2, '1,00', '0,90', '0,85', '0,95', '0,75', '', '', '25', '0', '', '', '', 3, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('90-400', 'Vask og rulning af duge', 0, '90', 2, '25,00', '22,00', '20,00', '24,00', '18,00', '', '', '25', '0', '', '', '', 4, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('90-500', 'Vask af stofservietter', 0, '90', 2, '3,00', '2,60', '2,50', '2,80', '2,25', '', '', '25', '0', '', '', '', 5, 'Stk.', '0', '0', '0', 'nej', '0', '0'),
  ('95-100', 'Ekspeditionsgebyr', 0, '95', 3, '95,00', '95,00', '95,00', '95,00', '0,00', '', '', '25', '1', '', '', '', 1, 'Stk.', '0', '0', '0', 'nej', '0', '0');

-- The tents carry an order text and a follow text, which an order takes
-- along as lines of their own when the add-item dialog keeps them ticked.
UPDATE `vare` SET
  `ordretekst` = 'Teltet stilles op dagen før og tages ned dagen efter',
  `folgetekst` = 'Pladsen skal være ryddet og plan ved opsætning',
  `otekstshow` = '1', `ftekstshow` = '1'
WHERE `vnr` IN ('70-100', '70-110');

INSERT INTO `pakkegruppe` (`nr`, `navn`, `vgruppe`, `varetype`, `slettet`,
  `price1`, `price2`, `price3`, `price4`, `price5`, `moms`, `tekst`, `finans`, `erstat`, `norabat`,
  `otekstshow`, `ftekstshow`) VALUES
  ('1', 'Kuvert komplet: 2 tallerkener, 3 dele bestik, 2 glas', '10', '8', '0',
   '16,00', '14,00', '13,00', '15,00', '12,00', '25', 'Middags- og dybtallerken, kniv, gaffel, dessertske, rødvins- og vandglas.', '1000', '', '0', '0', '0'),
  ('2', 'Telt 6x12 m med 60 stole og 8 borde', '70', '8', '0',
   '4.950,00', '4.500,00', '4.250,00', '4.700,00', '3.950,00', '25', 'Partytelt til 60 personer med klapstole og banketborde.', '1000', '', '1', '0', '0');

INSERT INTO `pakkevare` (`gruppe`, `nr`, `navn`, `pris`, `antal`, `moms`, `total`, `varetype`, `slettet`) VALUES
  ('1', '10-100', 'Middagstallerken Ø27 cm', '3,50', '1', '25', '3,50', '19', '0'),
  ('1', '10-120', 'Dyb tallerken Ø23 cm', '3,25', '1', '25', '3,25', '19', '0'),
  ('1', '20-100', 'Middagskniv', '2,00', '1', '25', '2,00', '19', '0'),
  ('1', '20-110', 'Middagsgaffel', '2,00', '1', '25', '2,00', '19', '0'),
  ('1', '20-120', 'Dessertske', '1,75', '1', '25', '1,75', '19', '0'),
  ('1', '30-100', 'Rødvinsglas 35 cl', '3,00', '1', '25', '3,00', '19', '0'),
  ('1', '30-130', 'Vandglas 30 cl', '2,25', '1', '25', '2,25', '19', '0'),
  ('2', '70-100', 'Partytelt 6x12 m (60 pers.)', '3.200,00', '1', '25', '3200,00', '19', '0'),
  ('2', '50-100', 'Klapstol hvid', '12,00', '60', '25', '720,00', '19', '0'),
  ('2', '60-100', 'Banketbord 80x180 cm', '55,00', '8', '25', '440,00', '19', '0');

INSERT INTO `postnr` (`postnr`, `Byen`, `pris`) VALUES
  ('8000', 'Aarhus C', 350),
  ('8200', 'Aarhus N', 350),
  ('8210', 'Aarhus V', 375),
  ('8220', 'Brabrand', 400),
  ('8230', 'Åbyhøj', 375),
  ('8240', 'Risskov', 400),
  ('8260', 'Viby J', 300),
  ('8270', 'Højbjerg', 375),
  ('8300', 'Odder', 550),
  ('8320', 'Mårslet', 450),
  ('8361', 'Hasselager', 400),
  ('8464', 'Galten', 550),
  ('8600', 'Silkeborg', 650),
  ('8660', 'Skanderborg', 550),
  ('8700', 'Horsens', 750),
  ('8900', 'Randers C', 800),
  ('7100', 'Vejle', 950);

-- Private customers are numbered by phone, businesses by CVR number.
INSERT INTO `cust` (`custnr`, `cvr`, `ktype`, `kat`, `navn`, `co`, `adresse`, `postnr`, `postby`,
  `tlf`, `mobil`, `fax`, `email`, `fakmail`, `ean`, `attnr`, `rt`, `procent`, `Price1`, `betaling`,
  `unr`, `info`) VALUES
  ('20456789', '', 'Privatkunde', '', 'Mette Kjærgaard', '', 'Skovbrynet 14', '8270', 'Højbjerg',
   '20456789', '20456789', '', 'mette.kjaergaard@mail.dk', '', '', '', '0', 0, '1', '0', 0, 'Sølvbryllup i juni.'),
  ('40112233', '', 'Privatkunde', '', 'Søren Østergaard', '', 'Æblehaven 3', '8320', 'Mårslet',
   '40112233', '40112233', '', 'soren@oestergaard.dk', '', '', '', '0', 0, '1', '0', 0, ''),
  ('29384756', '29384756', 'Erhvervskunde', 'A', 'Aarhus Konferencecenter A/S', '', 'Åboulevarden 70', '8000', 'Aarhus C',
   '86 12 34 56', '', '', 'booking@akc.dk', 'faktura@akc.dk', '5790001234560', '', '-10', 1, '2', '3', 0, 'Fast kunde, 10 % rabat.'),
  ('31425364', '31425364', 'Erhvervskunde', 'B', 'Gourmet Catering Silkeborg ApS', 'Att. køkkenchef', 'Papirfabrikken 22', '8600', 'Silkeborg',
   '86 80 11 22', '22 33 44 55', '', 'kokken@gourmetcatering.dk', 'bogholderi@gourmetcatering.dk', '', '', '0', 0, '3', '5', 0, ''),
  ('55667788', '55667788', 'Erhvervskunde', 'C', 'Viby Idrætsforening', '', 'Skanderborgvej 180', '8260', 'Viby J',
   '86 14 00 99', '', '', 'kasserer@vif.dk', '', '', '', '0', 0, '4', '1', 0, 'Forening: prisliste 4.');

INSERT INTO `att` (`custnr`, `navn`, `email`, `tlf`) VALUES
  ('29384756', 'Lene Bach', 'lb@akc.dk', '86 12 34 60'),
  ('29384756', 'Jesper Friis', 'jf@akc.dk', '86 12 34 61'),
  ('31425364', 'Anders Mølgaard', 'am@gourmetcatering.dk', '22 33 44 55'),
  ('55667788', 'Kirsten Lund', 'kasserer@vif.dk', '30 45 67 89');

-- The first contact of each business is its default.
UPDATE `cust` SET `attnr` = (SELECT CAST(MIN(`att`.`ID`) AS CHAR) FROM `att` WHERE `att`.`custnr` = `cust`.`custnr`)
WHERE `ktype` = 'Erhvervskunde';

INSERT INTO `afdelinger` (`afdeling`, `afhent`) VALUES
  ('Aarhus', 'Afhentes på lageret, Industrivej 12, 8260 Viby J, hverdage kl. 8-16.'),
  ('Silkeborg', 'Afhentes hos Fest & Telt Silkeborg, Nørreskov Bakke 5, 8600 Silkeborg, hverdage kl. 9-15.');

INSERT INTO `medarb` (`num`, `pass`, `navn`, `initi`, `Adresse`, `postnr`, `postby`, `tlf`, `mobil`,
  `ansat`, `takeorder`, `afdeling`) VALUES
  ('1', '', 'Henrik Nørgaard', 'HN', 'Bakkevej 8', '8260', 'Viby J', '86 14 22 33', '40 50 60 70', '01-03-2012', '1', 'Aarhus'),
  ('2', '', 'Camilla Thøgersen', 'CT', 'Fredensgade 41', '8000', 'Aarhus C', '', '26 27 28 29', '15-08-2018', '1', 'Aarhus'),
  ('3', '', 'Bo Rasmussen', 'BR', 'Søndergade 2', '8600', 'Silkeborg', '', '31 32 33 34', '01-04-2020', '1', 'Silkeborg'),
  ('4', '', 'Jonas Ebbesen', 'JE', 'Vestergade 17', '8361', 'Hasselager', '', '51 52 53 54', '01-05-2023', '0', 'Aarhus');
