-- A few web orders waiting in the local web shop, for trying the web-order
-- list and the import. Loaded by `scripts/run --sample` into the web shop's
-- database (vardolin_webshop) when it has no orders yet. The dates lie a few
-- weeks ahead of the day the sample is loaded; the items are the main
-- sample's (sql/sample.sql). Each total (samletpris) is what the order will
-- bill: its lines, the fee line every order gets and, when delivered, the
-- driving charge of its post code.

SET NAMES utf8mb4;

INSERT INTO `ordre` (`ordrenr`, `tlf`, `navn`, `att`, `adresse`, `postnr`, `city`, `email`, `ean`,
  `rekvisition`, `tlf_lev`, `navn_lev`, `adresse_lev`, `postnr_lev`, `city_lev`, `levering`, `dato`,
  `brugsdato`, `levdato`, `returdato`, `samletpris`, `besked`, `godkendt`, `overfort`, `slettet`) VALUES
  (1, '40112233', 'Sofie Østergaard', 'Sofie Østergaard', 'Åboulevarden 12', '8000', 'Aarhus C',
   'sofie@example.dk', '', '', '', '', '', '', '', 'j', UNIX_TIMESTAMP() - 2 * 86400,
   CURDATE() + INTERVAL 24 DAY, CURDATE() + INTERVAL 23 DAY, CURDATE() + INTERVAL 26 DAY,
   2470.00, 'Vi vil gerne have levering inden kl. 10', 'j', 'n', 'n'),
  (2, '86201010', 'Risskov Roklub', 'Henrik Møller', 'Strandvejen 4', '8240', 'Risskov',
   'kasserer@risskovroklub.dk', '5790001234560', 'R-2024-17', '86201011', 'Klubhuset',
   'Strandvejen 6', '8240', 'Risskov', 'j', UNIX_TIMESTAMP() - 5 * 3600,
   CURDATE() + INTERVAL 31 DAY, CURDATE() + INTERVAL 30 DAY, CURDATE() + INTERVAL 32 DAY,
   4855.00, '', 'n', 'n', 'n'),
  (3, '22334455', 'Jens Aagaard', '', 'Vestergade 3', '8230', 'Åbyhøj', 'jens@example.dk', '',
   '', '', '', '', '', '', 'n', UNIX_TIMESTAMP() - 40 * 60,
   CURDATE() + INTERVAL 12 DAY, CURDATE() + INTERVAL 11 DAY, CURDATE() + INTERVAL 13 DAY,
   407.00, 'Vi henter selv', 'j', 'n', 'n');

INSERT INTO `bestilt` (`ordrenr`, `linienr`, `varenr`, `varenavn`, `stk`, `varepris`, `varetype`, `gruppe`,
  `kundeid`, `tilbud`) VALUES
  (1, 1, '10-100', 'Middagstallerken Ø27 cm', 60, 3.50, 0, '10', '501', ''),
  (1, 2, '20-100', 'Middagskniv', 60, 2.00, 0, '20', '501', ''),
  (1, 3, '20-110', 'Middagsgaffel', 60, 2.00, 0, '20', '501', ''),
  (1, 4, '30-100', 'Rødvinsglas 35 cl', 60, 3.00, 0, '30', '501', ''),
  (1, 5, '50-110', 'Polstret banketstol', 60, 22.00, 0, '50', '501', ''),
  (1, 6, '90-100', 'Opvask af porcelæn', 60, 1.25, 2, '90', '501', ''),
  (2, 1, '70-100', 'Partytelt 6x12 m (60 pers.)', 1, 3200.00, 0, '70', '502', ''),
  (2, 2, '60-100', 'Banketbord 80x180 cm', 8, 55.00, 0, '60', '502', ''),
  (2, 3, '50-100', 'Klapstol hvid', 60, 12.00, 0, '50', '502', ''),
  (2, 4, '90-100', 'Opvask af porcelæn', 0, 1.25, 2, '90', '502', ''),
  (3, 1, '30-110', 'Hvidvinsglas 25 cl', 48, 3.00, 0, '30', '503', ''),
  (3, 2, '30-120', 'Champagneglas', 48, 3.50, 0, '30', '503', ''),
  (3, 3, '95-100', 'Ekspeditionsgebyr', 1, 95.00, 3, '95', '503', '');
